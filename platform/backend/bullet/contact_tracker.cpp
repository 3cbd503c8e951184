// Pair diffing and event delivery for the physics service (see contact_tracker.h).
#include "platform/backend/bullet/contact_tracker.h"

#include <algorithm>

namespace hb::bullet {

void ContactTracker::end_step() {
  std::sort(samples_.begin(), samples_.end(), [](const PairSample& x, const PairSample& y) {
    return key_of(x.id_a, x.id_b) < key_of(y.id_a, y.id_b);
  });
  next_.clear();
  std::size_t old = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const PairSample& s = samples_[i];
    const std::uint64_t key = key_of(s.id_a, s.id_b);
    if (!next_.empty() && next_.back().key == key) continue;  // several manifolds, one pair
    while (old < live_.size() && live_[old].key < key) {
      const Live& gone = live_[old++];
      if (gone.trigger) events_.push_back(Event{EventKind::trigger_exit, gone.a, gone.b, false, {}, {}});
    }
    if (old < live_.size() && live_[old].key == key) {
      next_.push_back(live_[old++]);
    } else {
      next_.push_back(Live{key, Ref<Collider>(s.a), Ref<Collider>(s.b), s.trigger});
      queue_enter(s);
    }
  }
  for (; old < live_.size(); ++old) {
    if (live_[old].trigger) events_.push_back(Event{EventKind::trigger_exit, live_[old].a, live_[old].b, false, {}, {}});
  }
  live_.swap(next_);
}

void ContactTracker::queue_enter(const PairSample& s) {
  const EventKind kind = s.trigger ? EventKind::trigger_enter : EventKind::contact;
  events_.push_back(Event{kind, Ref<Collider>(s.a), Ref<Collider>(s.b), false, s.point, s.normal});
}

void ContactTracker::collider_removed(std::uint32_t id, bool deliver_leave) {
  std::erase_if(live_, [&](const Live& l) {
    const auto a = static_cast<std::uint32_t>(l.key >> 32);
    const auto b = static_cast<std::uint32_t>(l.key);
    if (a != id && b != id) return false;
    if (deliver_leave && l.trigger) {
      // The survivor is named first; the leaver is still alive, only out of the world.
      if (a == id) {
        events_.push_back(Event{EventKind::trigger_exit, l.b, l.a, true, {}, {}});
      } else {
        events_.push_back(Event{EventKind::trigger_exit, l.a, l.b, true, {}, {}});
      }
    }
    return true;
  });
}

void ContactTracker::deliver() {
  // Handlers can queue more (a removal queues a leave): those wait for the next delivery.
  delivering_.clear();
  delivering_.swap(events_);
  for (const Event& e : delivering_) deliver_one(e);
  delivering_.clear();
}

namespace {

// Every component on the receiver's object, by index: a handler may add components.
template <class Fn>
void for_each_component(Collider& receiver, Fn&& fn) {
  Object& object = receiver.object();
  for (std::size_t i = 0; i < object.components().size(); ++i) fn(*object.components()[i]);
}

}  // namespace

void ContactTracker::deliver_one(const Event& e) {
  auto send = [&](const Ref<Collider>& to, const Ref<Collider>& other, float sign) {
    if (!to || !other) return;
    const Contact contact{other.get(), e.point, e.normal * sign};
    for_each_component(*to, [&](Component& c) {
      if (!other) return;  // a handler destroyed the other side
      switch (e.kind) {
        case EventKind::trigger_enter: c.on_trigger_enter(*other); break;
        case EventKind::trigger_exit: c.on_trigger_exit(*other); break;
        case EventKind::contact: c.on_collision_enter(contact); break;
      }
    });
  };
  send(e.a, e.b, 1.0f);
  if (!e.only_a) send(e.b, e.a, -1.0f);
}

}  // namespace hb::bullet
