// A big animal plodding over the bridge and back on its loop.
// May touch: its own transform.
#pragma once

#include "ambient/path_follower.h"

namespace hb {

class Dino_MovethroughBridge final : public PathFollower {};

}  // namespace hb
