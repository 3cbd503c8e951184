// Turns the overlapping pairs of each physics step into enter and leave events by diffing
// them against the pairs of the step before. Both sides are held by Ref, so a handler that
// destroys or deactivates an object mid-delivery leaves nothing dangling. No Bullet here:
// the service feeds it plain pairs.
//
// Rules:
//  - Trigger pairs (either side a trigger) give on_trigger_enter when they start to overlap
//    and on_trigger_exit when they stop; solid pairs give on_collision_enter when they start
//    to touch. Every component on both objects gets them, enabled or not.
//  - A collider that leaves the physics world (disabled, deactivated) ends its pairs: the
//    other side of each trigger pair gets on_trigger_exit with it at the next delivery. A
//    destroyed collider's pairs end silently: there is nothing left to name as the other.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/physics.h"
#include "platform/core/ref.h"

namespace hb::bullet {

// One pair found overlapping in a step. The ids order the pair; normal points from b to a.
struct PairSample {
  std::uint32_t id_a = 0;
  std::uint32_t id_b = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

class ContactTracker {
 public:
  void begin_step() { samples_.clear(); }
  void add(const PairSample& sample) { samples_.push_back(sample); }
  // Compares this step's pairs with the last step's and queues the events.
  void end_step();
  // The collider with this id has left the world; deliver_leave is false for one destroyed.
  void collider_removed(std::uint32_t id, bool deliver_leave);
  // Runs the queued handlers. Handlers may add or remove colliders meanwhile.
  void deliver();

  std::size_t live_pairs() const { return live_.size(); }
  std::size_t queued_events() const { return events_.size(); }

 private:
  struct Live {
    std::uint64_t key;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger;
  };
  enum class EventKind : std::uint8_t { trigger_enter, trigger_exit, contact };
  struct Event {
    EventKind kind;
    Ref<Collider> a;
    Ref<Collider> b;
    bool only_a;  // the other side has left the world
    glm::vec3 point;
    glm::vec3 normal;  // from b to a
  };

  static std::uint64_t key_of(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(a) << 32) | b;
  }
  void queue_enter(const PairSample& s);
  static void deliver_one(const Event& e);

  std::vector<PairSample> samples_;
  std::vector<Live> live_;  // sorted by key
  std::vector<Live> next_;  // scratch, reused
  std::vector<Event> events_;
  std::vector<Event> delivering_;  // scratch, reused
};

}  // namespace hb::bullet
