// A vehicle on the street (the bus, the tuk-tuk). Tagged "Bus" or "Tuk_Tuk", its trigger volume ends the house when the player walks into it (the player controller does that).
// May touch: its own transform.
#pragma once

#include "ambient/path_follower.h"

namespace hb {

class Vehicle final : public PathFollower {};

}  // namespace hb
