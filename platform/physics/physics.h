// Physics as components see it: colliders (box, sphere, capsule), rigid bodies, ray casts and
// the trigger and contact events. No Bullet type appears here; the service that runs it all
// lives in platform/backend/bullet/. Components include this header only.
//
// Rules every backend keeps, whatever its library does by default:
//  - A ray never hits a collider that contains its origin (the player's own capsule around
//    the camera), and never hits anything on the ignore-ray layer (kIgnoreRaycastLayer),
//    whatever the mask; it does hit trigger volumes on other layers. Rays see colliders as
//    of the last physics step, plus any that joined since.
//  - Trigger enter and leave, and contact enter, reach every component on both objects,
//    enabled or not, once per start (or end) of an overlap, after the physics step.
//  - A trigger reports any collider (trigger or solid) when either side can move: it has a
//    rigid body or character mover (on its object or above it), or its transform has moved
//    since it joined the world. Two still colliders laid into each other (a floor trigger
//    in the floor) are no event.
//  - Contact enter needs a simulated rigid body on one side; walls and transform-moved
//    colliders touching each other are no news to anyone.
//  - Colliders and bodies take part only while enabled on an active object. One that leaves
//    (disabled, deactivated) ends its overlaps: the other side of each trigger pair gets
//    on_trigger_exit with it after the next step. A destroyed one ends them silently, as
//    there is nothing left to name.
//  - Sizes and trigger flags are read when a collider joins the world; a change while it is
//    in is seen within a few steps. The object's scale stretches the shape.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace hb {

class Physics;
class Registry;

// Objects on this layer are invisible to ray casts (the probe looks through them).
inline constexpr int kIgnoreRaycastLayer = 2;

// What a collider looks like in its object's local space, before the object's scale.
enum class ShapeKind : std::uint8_t { box, sphere, capsule };
struct ColliderShape {
  ShapeKind kind = ShapeKind::box;
  glm::vec3 center{0.0f};
  glm::vec3 extent{1.0f};  // box: full size; sphere: x = radius; capsule: x = radius, y = height
  bool is_trigger = false;
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool is_trigger = false;    // a volume that reports overlaps and blocks nothing
  glm::vec3 center{0.0f};     // local offset of the shape from the object's origin

  virtual ColliderShape shape() const = 0;

  void on_enable() override;
  void on_disable() override;

 private:
  Physics* registered_with_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // full edge lengths, multiplied by the object's scale
  ColliderShape shape() const override { return {ShapeKind::box, center, size, is_trigger}; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // times the largest axis of the object's scale
  ColliderShape shape() const override { return {ShapeKind::sphere, center, glm::vec3(radius, 0, 0), is_trigger}; }
};

// Upright along the object's Y axis; height counts the two half-sphere caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  ColliderShape shape() const override {
    return {ShapeKind::capsule, center, glm::vec3(radius, height, 0), is_trigger};
  }
};

// Bits of RigidBody::constraints. Position freezes are along world axes.
enum RigidBodyConstraint : int {
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
};

// A simulated body. Its shape is the first solid (non-trigger) collider on the same object; a
// body without one still falls but is nothing to rays and other colliders.
// It follows its object's transform instead of simulating when it is kinematic or when its
// object hangs under a parent that has no rigid body (a valuable carried under the camera);
// then it has no velocity, ignores forces, and pushes simulated bodies it moves into.
// On an object with a CharacterMover it is not simulated (the mover moves that object) but
// pushes the mover: a force adds force * step / mass to the mover's knock-back in the step it
// is applied in, setting velocity replaces the knock-back, and velocity reads the knock-back
// after each step. Only the horizontal part counts (the mover's height is gravity's and the
// ground's), position freezes hold that axis of the push still, and a kinematic one ignores
// forces and velocity as ever. A force or velocity that is not a finite number is reported
// and ignored.
// A simulated body writes its pose and velocity back after each step; moving its transform
// by hand teleports it, and setting velocity replaces Bullet's.
class RigidBody : public Component {
 public:
  ~RigidBody() override;

  float mass = 1.0f;          // kilograms; 0 or less counts as 1
  bool use_gravity = true;
  bool is_kinematic = false;
  int constraints = 0;        // RigidBodyConstraint bits
  glm::vec3 velocity{0.0f};   // world units per second; written after each step, may be set

  // A force in newtons applied over the next physics step (so an impulse of force * step).
  void add_force(glm::vec3 force);
  // The same at a world point, which also turns the body (about its object's origin) unless
  // its rotation is frozen.
  void add_force_at_position(glm::vec3 force, glm::vec3 world_point);

  // Forces gathered since the last step; the physics service takes them.
  glm::vec3 pending_force() const { return pending_force_; }
  glm::vec3 pending_torque() const { return pending_torque_; }
  void clear_pending_forces();

  void on_enable() override;
  void on_disable() override;

 private:
  glm::vec3 pending_force_{0.0f};
  glm::vec3 pending_torque_{0.0f};
  Physics* registered_with_ = nullptr;
};

struct RayHit {
  Object* object = nullptr;
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  int layer = 0;
};

// One contact as seen from the receiving object: normal points from `other` towards it.
struct Contact {
  Collider* other = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

class Physics : public Service {
 public:
  // Nearest hit along a direction (normalised here) within max_distance, on the layers whose
  // bits are set in layer_mask; nullopt when nothing is hit or the direction is zero.
  virtual std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                        std::uint32_t layer_mask = 0xffffffff) = 0;

  virtual glm::vec3 gravity() const = 0;
  virtual void set_gravity(glm::vec3 gravity) = 0;

  // Goes up whenever a collider that does not move by itself is added, removed, rebuilt or
  // moved by its transform (a door swinging); bodies and movers moving leave it alone. A
  // caller may keep a ray's answer while it stays the same and neither end moved.
  virtual std::uint64_t still_changes() const = 0;

  // Registration, called by the components' enable and disable hooks. forget_* is for a
  // component destroyed without its disable hook (the world going away): no events follow.
  virtual void add_collider(Collider& collider) = 0;
  virtual void remove_collider(Collider& collider) = 0;
  virtual void forget_collider(Collider& collider) = 0;
  virtual void add_body(RigidBody& body) = 0;
  virtual void remove_body(RigidBody& body) = 0;
  virtual void forget_body(RigidBody& body) = 0;
};

// Adds the physics service (Bullet) to a world and takes in the colliders already enabled.
Physics& install_physics(World& world);

// Collider, BoxCollider, SphereCollider, CapsuleCollider, RigidBody, CharacterMover.
void register_physics_types(Registry& registry);

}  // namespace hb
