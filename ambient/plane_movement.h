// A plane crossing the sky on its loop.
// May touch: its own transform.
#pragma once

#include "ambient/path_follower.h"

namespace hb {

class Plane_movement final : public PathFollower {};

}  // namespace hb
