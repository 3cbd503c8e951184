// Which closing volume of a hinged door may shut it. Every hinged door has a closing volume
// on each side of its doorway (House/DoorClosers/<door>/Behind/Door0 and .../Before/Door0),
// and whoever
// opened it (the burglar or the owner) shuts it only by walking into the one across the
// doorway from where he stood to open it, so a door never shuts in the face of the one who
// opened it, whichever side he came from. May touch: nothing (reads the volumes' places).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/object.h"

namespace hb {

// Whether this closing volume is the one on the opener's own side of its door: of the volumes
// under its door's group (one per side), the one nearest to where he stood. A volume with no
// twin (a scene's own, laid out the old way) is never on his side, so it shuts the door as
// it always did.
bool closer_on_openers_side(const Object& closer, glm::vec3 opened_from);

}  // namespace hb
