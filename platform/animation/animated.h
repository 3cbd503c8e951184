// The common base of the components the Animation service advances (Animator, ClipPlayer):
// they join the service when enabled and are moved by it once per frame.
// Touches the Animation service only.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace hb {

class Animated : public Component {
 public:
  // Plays on real time rather than game time, for animations that must run while the game
  // is paused (menus, result screens). Off by default: pausing freezes the house.
  bool unscaled_time = false;

  // Moves the animation dt seconds on and writes the pose; events passed are queued for the
  // service to call once every animation has moved.
  virtual void advance(float dt, std::vector<BoundCall>& events) = 0;

 protected:
  // Derived on_enable overrides call this first.
  void join_animation();

 private:
  friend class Animation;
  bool listed_ = false;  // in the service's list; only the service clears it
};

}  // namespace hb
