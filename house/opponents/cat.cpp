/*
 * Moves an animal one step per frame around its waypoint loop, on a countdown that start fills and
 * update spends.
 */
#include "house/opponents/cat.h"

#include "house/opponents/waypoint_walk.h"
#include "platform/core/time.h"

namespace hb {

void Cat::start() {
  Enimation = get_component<ClipPlayer>();
  // A full countdown targets the first waypoint: with 4 of them, index 4 - 4 = 0.
  Count_Length = static_cast<int>(Dino_Path.size());
  if (Enimation && Walk) Enimation->set_speed(Walk->name, IsCat ? kCatWalkSpeed : kAnimalWalkSpeed);
}

void Cat::update() {
  const int length = static_cast<int>(Dino_Path.size());
  if (length > 0) {
    // Comes before the lookup: a count of 0 would mean index length, one past the end.
    keep_countdown_in_range(Count_Length, length);
    const Object* waypoint = Dino_Path[static_cast<std::size_t>(waypoint_target_index(length, Count_Length))].get();
    if (waypoint) {
      const float left = step_towards(transform(), waypoint->transform().position(), Speed, time().delta_time);
      count_down_waypoint(Count_Length, length, left);
    }
  }
  if (Enimation && Walk) Enimation->play(Walk->name);
}

}  // namespace hb
