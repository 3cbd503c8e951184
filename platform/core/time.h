// Time as the game sees it. Both clocks are sampled once per frame, so every component and
// sequence of one frame reads the same values. Gameplay never reads the wall clock.
#pragma once

#include <cstdint>

namespace hb {

struct Time {
  double game_time = 0;        // seconds of scaled time since the world started
  double real_time = 0;        // seconds of unscaled time since the world started
  float delta_time = 0;        // this frame's scaled seconds (0 while the time scale is 0)
  float unscaled_delta_time = 0;
  float time_scale = 1;        // pause sets 0, resume sets 1
  float fixed_delta_time = 0.02f;  // the physics step
  std::uint64_t frame_count = 0;
};

}  // namespace hb
