/*
 * Moves all joined followers of a world in one pass. Each follower joins the shared batch in start
 * and asks it to step in update, but only the first request in a frame does any work. The batch
 * gathers poses, targets and speeds into parallel arrays, lets step_walkers advance them, then
 * writes the poses back and updates each waypoint countdown.
 */
#include "ambient/path_follower.h"

#include <algorithm>

#include "platform/core/time.h"

namespace hb {

void PathFollower::start() {
  Count_Length = static_cast<int>(Dino_Path.size());
  FollowerBatch* batch = world().service<FollowerBatch>();
  if (!batch) batch = &world().add_service<FollowerBatch>();
  batch->join(*this);
}

void PathFollower::update() {
  if (auto* batch = world().service<FollowerBatch>()) batch->step_once(time());
}

void FollowerBatch::step_once(const Time& time) {
  if (stepped_frame_ == time.frame_count) return;
  stepped_frame_ = time.frame_count;
  // Dead references go first because the loop below dereferences each one without a test.
  std::erase_if(followers_, [](const Ref<PathFollower>& f) { return !f; });
  moving_.clear();
  poses_.clear();
  targets_.clear();
  speeds_.clear();
  for (const Ref<PathFollower>& ref : followers_) {
    PathFollower& f = *ref;
    const int length = static_cast<int>(f.Dino_Path.size());
    if (length == 0 || !f.is_active_and_enabled()) continue;  // nowhere to go, or not running
    keep_countdown_in_range(f.Count_Length, length);
    moving_.push_back(&f);
    poses_.push_back({f.transform().position(), f.transform().rotation()});
    targets_.push_back(f.Dino_Path[static_cast<std::size_t>(waypoint_target_index(length, f.Count_Length))]);
    speeds_.push_back(f.Speed);
  }
  // Sized to moving_, since the write-back reads it by the same index.
  left_.resize(moving_.size());
  step_walkers(poses_, targets_, speeds_, time.delta_time, left_);
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    PathFollower& f = *moving_[i];
    f.transform().set_position(poses_[i].position);
    f.transform().set_rotation(poses_[i].rotation);
    count_down_waypoint(f.Count_Length, static_cast<int>(f.Dino_Path.size()), left_[i], kFollowerArrival);
  }
}

}  // namespace hb
