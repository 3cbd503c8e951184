// The physics service on Bullet. It mirrors the registered colliders and rigid bodies into a
// btDiscreteDynamicsWorld, moves the character movers with convex sweeps, steps the world at
// the fixed step, writes simulated poses back to transforms and turns overlaps into trigger
// and contact events. May touch Bullet and the engine core; no game code.
//
// Sections (in the .cpp): helpers; setup; registration; rebuilding an object; the step; rays.
//
// Which pairs the broad phase keeps (everything else is never looked at):
//  - a trigger and any collider, when either side is mobile: it belongs to a rigid body or a
//    character mover, or its transform has moved since it joined the world. These are
//    tested here with GJK, yes or no; Bullet builds no manifold for them.
//  - two solid colliders when either is a simulated (dynamic) body. Bullet's manifolds give
//    the solver its contacts and us the contact events.
// Colliders belonging to the same body or mover (on its object or below it) never pair.
//
// Rays use Bullet's broad phase for candidates and our exact shape tests (ray_shapes.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/backend/bullet/bullet_entries.h"
#include "platform/backend/bullet/contact_tracker.h"
#include "platform/physics/physics.h"

namespace hb::bullet {

class BulletPhysics final : public Physics {
 public:
  // A collider resized or switched to a trigger while in the world is seen within this many
  // steps.
  static constexpr std::size_t kShapeCheckSteps = 8;

  BulletPhysics();
  ~BulletPhysics() override;

  // ---- Physics
  std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                std::uint32_t layer_mask = 0xffffffff) override;
  glm::vec3 gravity() const override { return gravity_; }
  void set_gravity(glm::vec3 gravity) override;
  std::uint64_t still_changes() const override { return still_changes_; }
  void add_collider(Collider& collider) override;
  void remove_collider(Collider& collider) override;
  void forget_collider(Collider& collider) override;
  void add_body(RigidBody& body) override;
  void remove_body(RigidBody& body) override;
  void forget_body(RigidBody& body) override;

  // ---- Service
  void begin_frame(World& world) override;
  void physics_step(World& world, float dt) override;

  // ---- for the benchmarks and the backend's own helpers
  btDiscreteDynamicsWorld& bullet_world() { return *world_; }
  // Brings pending registrations into the Bullet world now (steps and rays do it anyway).
  void flush();
  std::size_t collider_count() const { return entries_.size(); }
  const ContactTracker& tracker() const { return tracker_; }

  // Whether Bullet should look at this pair at all (see the header comment).
  bool wants_pair(const ColliderEntry* a, const ColliderEntry* b) const;
  // The body or mover object a collider belongs to, if any (its own object or an ancestor).
  const Object* owner_of(const ColliderEntry& entry) const;
  bool stands_still(const ColliderEntry& entry) const;

 private:
  class PairFilter;
  class Dispatcher;

  // entries
  ColliderEntry* entry_of(const Collider& collider) const;
  BodyEntry* body_of(const RigidBody& body) const;
  void drop_entry(ColliderEntry& entry, bool deliver_leave);
  void drop_body(BodyEntry& body);
  void mark_dirty(Object& object);
  void rebuild(Object& object);
  void detach(ColliderEntry& entry);
  void detach(BodyEntry& body);
  void build_shape(ColliderEntry& entry, const glm::mat4& world);
  void attach_static(ColliderEntry& entry, const glm::mat4& world);
  void attach_body(BodyEntry& body, const glm::mat4& world);
  BodyMode mode_for(const BodyEntry& body) const;
  void wake_bodies();

  // per step
  void sync_colliders();
  void check_shapes();
  void sync_bodies(float dt);
  void follow_transform(BodyEntry& body);
  void apply_controls(BodyEntry& body);
  CharacterMover* mover_of(const Object& object) const;
  void push_mover(BodyEntry& body, float dt);
  void move_characters(float dt);
  void write_back_bodies();
  void collect_pairs();
  void collect_contacts();
  void collect_trigger_overlaps();

  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<ColliderEntry>> entries_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<ColliderEntry*> movers_;
  std::unordered_map<const Collider*, ColliderEntry*> by_collider_;
  std::unordered_map<const RigidBody*, BodyEntry*> by_body_;
  std::unordered_map<const Object*, int> owners_;  // objects with a body or mover, counted
  std::vector<Ref<Object>> dirty_;
  // Colliders that have ever moved by their transform; they stay mobile when they come back
  // after being switched off.
  std::unordered_set<const Collider*> moved_;
  std::uint32_t next_id_ = 1;
  std::size_t shape_cursor_ = 0;
  ContactTracker tracker_;
  // The last exact test of each trigger pair the broad phase reports, kept while neither side
  // moved or changed shape: most pairs are a still player or a still prop in a room's volume.
  struct OverlapMemo {
    btTransform low_pose, high_pose;
    const btCollisionShape* low_shape = nullptr;
    const btCollisionShape* high_shape = nullptr;
    bool touching = false;
    std::uint64_t seen = 0;
  };
  bool overlapping(const ColliderEntry& low, const btCollisionObject& ol, const ColliderEntry& high,
                   const btCollisionObject& oh);
  std::unordered_map<std::uint64_t, OverlapMemo> overlap_memo_;
  std::uint64_t overlap_step_ = 0;
  std::uint64_t still_changes_ = 0;
};

}  // namespace hb::bullet
