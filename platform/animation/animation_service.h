// The Animation service: moves every enabled animator and clip player once per frame, in
// the late step (after updates and timed sequences), so a pose shows the parameters, plays
// and swaps made during this frame. It runs on game time: while the time scale is 0 nothing
// moves, no transition fires and no event is passed; components with unscaled_time run on.
// Events passed during the step are called after every animation has moved, in order.
// Touches Animated components only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/animation/animated.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace hb {

class Animation : public Service {
 public:
  void late_update(World& world) override;

  // Animated components call this when enabled.
  void join(Animated& animated);
  std::size_t members() const { return members_.size(); }

 private:
  std::vector<Ref<Animated>> members_;
  std::vector<BoundCall> events_;
};

}  // namespace hb
