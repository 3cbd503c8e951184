// Joining the Animation service.
#include "platform/animation/animated.h"

#include "platform/animation/animation_service.h"
#include "platform/core/world.h"

namespace hb {

// A component already listed returns early, so it is not added twice; without a service listed_
// stays false and the next call tries again.
void Animated::join_animation() {
  if (listed_) return;
  if (Animation* service = world().service<Animation>()) {
    service->join(*this);
    listed_ = true;
  }
}

}  // namespace hb
