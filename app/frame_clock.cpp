// The frame-driven wall clock.
#include "app/frame_clock.h"

#include <cmath>

namespace hb::app {

void FrameClock::begin_frame(World& world) {
  const float dt = world.time().unscaled_delta_time;
  // A frame of another length (a caller stepping the world by hand) counts as it was run.
  elapsed_seconds_ += dt == static_cast<float>(frame_time_) ? frame_time_ : static_cast<double>(dt);
  const std::int64_t total = std::llround(elapsed_seconds_ * static_cast<double>(kTicksPerSecond));
  // Only the difference moves the clock, so a moment set from outside is kept.
  clock_.advance_ticks(total - applied_ticks_);
  applied_ticks_ = total;
}

}  // namespace hb::app
