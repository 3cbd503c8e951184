#include "ambient/path_follower.h"

#include "house/opponents/waypoint_walk.h"
#include "platform/core/time.h"

namespace hb {

void PathFollower::start() { Count_Length = static_cast<int>(Dino_Path.size()); }

void PathFollower::update() {
  const int length = static_cast<int>(Dino_Path.size());
  if (length == 0) return;  // nowhere to go
  keep_countdown_in_range(Count_Length, length);
  const glm::vec3 target = Dino_Path[static_cast<std::size_t>(waypoint_target_index(length, Count_Length))];
  const float left = step_towards(transform(), target, Speed, time().delta_time);
  count_down_waypoint(Count_Length, length, left, kFollowerArrival);
}

}  // namespace hb
