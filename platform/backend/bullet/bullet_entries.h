// What the physics service keeps per registered collider and rigid body: the component, its
// Bullet objects and the state the per-step sync compares against. Backend files only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/backend/bullet/pose_cache.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics.h"

namespace hb::bullet {

struct BodyEntry;

// What a mover's last step started from and what was around it, kept when that step changed
// nothing (a player standing still): the next step from the same start among the same
// surroundings would change nothing either, so its sweeps are skipped. See bullet_mover.cpp.
struct MoverRest {
  // One Bullet object near the mover as its sweeps would see it.
  struct Near {
    const btCollisionObject* object = nullptr;
    bool blocks = false;  // the rest is read only for what blocks
    const btCollisionShape* shape = nullptr;
    int shape_type = 0;
    btVector3 aabb_min{0, 0, 0};
    btVector3 aabb_max{0, 0, 0};
    btTransform pose = btTransform::getIdentity();
    bool operator==(const Near& other) const;
  };
  struct Start {
    glm::vec3 position{0.0f};
    glm::vec3 center{0.0f};
    float vertical_speed = 0;
    glm::vec3 gravity{0.0f};
    float dt = 0;
    float step_offset = 0;
    float slope_limit = 0;
    glm::vec3 dims{0.0f};
    const btCollisionObject* own = nullptr;
    const btCollisionShape* shape = nullptr;
    glm::vec3 own_origin{0.0f};  // where its Bullet object stood
    bool operator==(const Start& other) const = default;
  };
  bool valid = false;
  Start start;
  std::vector<Near> around;  // sorted by object
};

// One registered collider and what stands for it in Bullet.
struct ColliderEntry {
  // What the per-step sync reads for every collider comes first.
  Object* object = nullptr;
  PoseCache pose;
  Collider* collider = nullptr;
  CharacterMover* mover = nullptr;  // when the collider is a mover
  std::uint32_t id = 0;
  std::size_t index = 0;  // in BulletPhysics::entries_

  ColliderShape built;          // the description the shape was built from
  glm::vec3 built_scale{1.0f};  // the world scale it was built at
  glm::vec3 dims{0.0f};         // scaled: box half extents; sphere x; capsule x = radius, y = half segment
  std::unique_ptr<btConvexShape> shape;
  std::unique_ptr<btCollisionObject> own;  // when it is not the shape of a simulated body
  BodyEntry* body = nullptr;               // when it is
  bool mobile = false;
  bool built_once = false;
  std::unique_ptr<MoverRest> rest;  // movers only, once they have stood still

  bool trigger() const { return built.is_trigger && !mover; }
  // The Bullet object that stands for it: its own, or its body's.
  btCollisionObject* bullet_object() const;
};

enum class BodyMode : std::uint8_t { inert, kinematic, dynamic };

struct BodyEntry {
  RigidBody* body = nullptr;
  Object* object = nullptr;
  ColliderEntry* shape_collider = nullptr;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btConvexShape> fallback_shape;  // a body with no solid collider still falls
  BodyMode mode = BodyMode::inert;
  glm::vec3 local_center{0.0f};  // the shape's centre in object space, scaled
  float built_mass = 0.0f;
  const Object* seen_parent = nullptr;  // the parent and flag its mode was decided with
  bool seen_kinematic = false;
  int applied_constraints = -1;
  int applied_gravity = -1;  // -1 before the first step, else 0 or 1
  glm::vec3 written_velocity{0.0f};
  glm::vec3 angular_velocity{0.0f};  // kept across rebuilds
  PoseCache pose;
};

inline btCollisionObject* ColliderEntry::bullet_object() const {
  if (own) return own.get();
  return body ? body->rb.get() : nullptr;
}

// The entry behind a Bullet object (null for objects that stand for no collider).
inline ColliderEntry* entry_from(const btCollisionObject* object) {
  return object ? static_cast<ColliderEntry*>(object->getUserPointer()) : nullptr;
}

}  // namespace hb::bullet
