// The headless wall clock: a settable clock that moves with the frames' real (unscaled)
// time, so a run that waits an hour of frames sees the clock an hour later, and a run with
// the same start moment sees the same dates every time. Installed first, so that everything
// in a frame reads the clock already moved. May touch: the clock it is given.
#pragma once

#include <cstdint>

#include "platform/services/clock.h"
#include "platform/core/world.h"

namespace hb::app {

class FrameClock final : public Service {
 public:
  // frame_time is the run's exact frame time: the world steps by it rounded to a float, and
  // counting in that float, or rounding each frame to ticks, would let the clock drift by
  // milliseconds an hour.
  FrameClock(FixedClock& clock, double frame_time) : clock_(clock), frame_time_(frame_time) {}

  void begin_frame(World& world) override;

 private:
  FixedClock& clock_;
  double frame_time_;
  double elapsed_seconds_ = 0;
  std::int64_t applied_ticks_ = 0;
};

}  // namespace hb::app
