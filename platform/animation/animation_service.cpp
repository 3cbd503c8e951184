// The per-frame animation step.
#include "platform/animation/animation_service.h"

#include <utility>

namespace hb {

void Animation::join(Animated& animated) { members_.emplace_back(animated); }

void Animation::late_update(World& world) {
  const Time& time = world.time();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    Animated* a = members_[i].get();
    if (!a) continue;
    if (!a->is_active_and_enabled()) {
      a->listed_ = false;  // it joins again when next enabled
      continue;
    }
    members_[kept++] = members_[i];
    const float dt = a->unscaled_time ? time.unscaled_delta_time : time.delta_time;
    if (dt > 0) a->advance(dt, events_);
  }
  members_.resize(kept);
  // An event may enable, disable or destroy animations; they have all moved by now.
  std::vector<BoundCall> due;
  due.swap(events_);
  for (const BoundCall& call : due) call.invoke();
}

}  // namespace hb
