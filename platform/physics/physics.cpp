// The physics components' own behaviour: they join the world's physics service while they
// are enabled on an active object, and gather forces for the next step. The registry entries
// for all of them are here too.
#include "platform/physics/physics.h"

#include <typeindex>

#include "platform/physics/character_mover.h"
#include "platform/core/registry.h"

namespace hb {

// ---------------------------------------------------------------- Collider

Collider::~Collider() {
  // The world's own teardown skips the disable hooks; the service must still let go.
  if (registered_with_) registered_with_->forget_collider(*this);
}

void Collider::on_enable() {
  registered_with_ = world().service<Physics>();
  if (registered_with_) registered_with_->add_collider(*this);
}

void Collider::on_disable() {
  if (registered_with_) registered_with_->remove_collider(*this);
  registered_with_ = nullptr;
}

// ---------------------------------------------------------------- RigidBody

RigidBody::~RigidBody() {
  if (registered_with_) registered_with_->forget_body(*this);
}

void RigidBody::add_force(glm::vec3 force) { pending_force_ += force; }

void RigidBody::add_force_at_position(glm::vec3 force, glm::vec3 world_point) {
  pending_force_ += force;
  pending_torque_ += glm::cross(world_point - transform().position(), force);
}

void RigidBody::clear_pending_forces() {
  pending_force_ = glm::vec3(0.0f);
  pending_torque_ = glm::vec3(0.0f);
}

void RigidBody::on_enable() {
  registered_with_ = world().service<Physics>();
  if (registered_with_) registered_with_->add_body(*this);
}

void RigidBody::on_disable() {
  if (registered_with_) registered_with_->remove_body(*this);
  registered_with_ = nullptr;
}

// ---------------------------------------------------------------- registry

namespace {

// The base fields, typed for the derived class so the builder takes them.
template <class C>
TypeBuilder<C>& collider_fields(TypeBuilder<C>& builder) {
  return builder.field("is_trigger", static_cast<bool C::*>(&Collider::is_trigger))
      .field("center", static_cast<glm::vec3 C::*>(&Collider::center));
}

}  // namespace

void register_physics_types(Registry& registry) {
  if (registry.find(std::type_index(typeid(Collider)))) return;
  auto collider = registry.add<Collider>("Collider");
  collider_fields(collider);
  auto box = registry.add<BoxCollider>("BoxCollider");
  collider_fields(box).field("size", &BoxCollider::size);
  auto sphere = registry.add<SphereCollider>("SphereCollider");
  collider_fields(sphere).field("radius", &SphereCollider::radius);
  auto capsule = registry.add<CapsuleCollider>("CapsuleCollider");
  collider_fields(capsule).field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
  registry.add<RigidBody>("RigidBody")
      .field("mass", &RigidBody::mass)
      .field("use_gravity", &RigidBody::use_gravity)
      .field("is_kinematic", &RigidBody::is_kinematic)
      .field("constraints", &RigidBody::constraints)
      .field("velocity", &RigidBody::velocity);
  registry.add<CharacterMover>("CharacterMover")
      .field("center", static_cast<glm::vec3 CharacterMover::*>(&Collider::center))
      .field("radius", &CharacterMover::radius)
      .field("height", &CharacterMover::height)
      .field("step_offset", &CharacterMover::step_offset)
      .field("slope_limit", &CharacterMover::slope_limit);
}

}  // namespace hb
