// The state every door and lift door carries: open or shut, locked or free. The player
// controller, the neighbour and the lift read and write it; the door itself does nothing.
// May touch: nothing.
#pragma once

#include "platform/core/component.h"

namespace hb {

class Door : public Component {
 public:
  bool opened = false;
  // Only the pick lock frees a locked door.
  bool locked = false;
};

}  // namespace hb
