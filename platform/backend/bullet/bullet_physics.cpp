// The physics service on Bullet (see bullet_physics.h).
//
// Sections: [helpers] [setup] [registration] [rebuilding an object] [the step] [rays]
// [installation].
#include "platform/backend/bullet/bullet_physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/backend/bullet/bullet_convert.h"
#include "platform/backend/bullet/bullet_mover.h"
#include "platform/backend/bullet/ray_shapes.h"
#include "platform/core/log.h"

namespace hb::bullet {
namespace {

// A float's bits, to tell a changed value from an equal one (what std::bit_cast gives; the
// browser build's standard library has no std::bit_cast yet).
std::uint32_t bits_of(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// ---------------------------------------------------------------- [helpers]

// Two solid colliders touch when a manifold point is within this distance (resting contact
// sits a hair either side of zero).
constexpr float kContactDistance = 0.01f;
// Degenerate sizes are clamped here so Bullet never sees an empty shape.
constexpr float kMinDimension = 1e-3f;
// Unity-like defaults for what the scenes do not set.
constexpr float kAngularDamping = 0.05f;
constexpr float kFriction = 0.5f;
constexpr float kFallbackRadius = 0.05f;

// Bitwise, so a NaN in a scene value reads as unchanged and is reported once, not per step.
bool same(const glm::vec3& a, const glm::vec3& b) {
  for (int i = 0; i < 3; ++i) {
    if (bits_of(a[i]) != bits_of(b[i])) return false;
  }
  return true;
}

bool same(const ColliderShape& a, const ColliderShape& b) {
  return a.kind == b.kind && a.is_trigger == b.is_trigger && same(a.center, b.center) && same(a.extent, b.extent);
}

// A scale read back from a turned matrix comes out a few ulps off what was set; only a real
// resize may rebuild the shape, or a walking owner is rebuilt (and his pairs restarted) each
// step he turns.
bool same_scale(const glm::vec3& read_back, const glm::vec3& built) {
  constexpr float kScaleTolerance = 1e-4f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(read_back[i] - built[i]) > kScaleTolerance * std::max(1.0f, std::abs(built[i]))) return false;
  }
  return true;
}

glm::vec3 scale_of(const glm::mat4& m) {
  return glm::vec3(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
}

glm::quat rotation_of(const glm::mat4& m, const glm::vec3& scale) {
  glm::mat3 r;
  for (int i = 0; i < 3; ++i) r[i] = scale[i] > 1e-8f ? glm::vec3(m[i]) / scale[i] : glm::vec3(0.0f);
  if (scale.x <= 1e-8f || scale.y <= 1e-8f || scale.z <= 1e-8f) return glm::quat(1, 0, 0, 0);
  return glm::normalize(glm::quat_cast(r));
}

// Where the shape's centre sits in the world, with the object's rotation. local_center is
// already scaled (the shapes are built to the object's scale), so only the rotation and the
// position apply to it: the world matrix would scale it a second time, and a body written back
// by the same offset would then creep every step.
btTransform shape_pose(const glm::mat4& world, const glm::vec3& local_center) {
  const glm::quat rotation = rotation_of(world, scale_of(world));
  const glm::vec3 origin = glm::vec3(world[3]) + rotation * local_center;
  return btTransform(to_bt(rotation), to_bt(origin));
}

// A mover's capsule stands upright at its object's position plus center, whatever the
// object's rotation and scale.
btTransform mover_pose(const Object& object, const CharacterMover& mover) {
  return btTransform(btQuaternion::getIdentity(), to_bt(object.transform().position() + mover.center));
}

const char* kind_name(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::box: return "box";
    case ShapeKind::sphere: return "sphere";
    case ShapeKind::capsule: return "capsule";
  }
  return "collider";
}

// A size that is negative, zero or not a number gets a warning naming the object, and the
// smallest usable value: the scene keeps loading and the collider stays in place.
float checked_dimension(float value, const ColliderEntry& entry, const char* what) {
  if (std::isfinite(value) && value >= kMinDimension) return value;
  log::warning(std::string("physics: the ") + kind_name(entry.built.kind) + " collider on \"" +
               entry.object->path() + "\" has " + what + " " + std::to_string(value) + "; using " +
               std::to_string(kMinDimension));
  return kMinDimension;
}

// A mass of 0 or less, or not a number, counts as 1 kg.
float usable_mass(float mass) { return mass > 0.0f && std::isfinite(mass) ? mass : 1.0f; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A frozen position axis takes no part of a push.
glm::vec3 frozen_out(glm::vec3 velocity, int constraints) {
  if (constraints & kFreezePositionX) velocity.x = 0.0f;
  if (constraints & kFreezePositionY) velocity.y = 0.0f;
  if (constraints & kFreezePositionZ) velocity.z = 0.0f;
  return velocity;
}

bool is_dynamic(const ColliderEntry* entry) { return entry->body && entry->body->mode == BodyMode::dynamic; }

btVector3 axis_factor(int constraints, int x_bit, int y_bit, int z_bit) {
  return btVector3((constraints & x_bit) ? 0.0f : 1.0f, (constraints & y_bit) ? 0.0f : 1.0f,
                   (constraints & z_bit) ? 0.0f : 1.0f);
}

// Nearest hit along the broad phase's candidates, skipping the ignore-ray layer, layers
// outside the mask and any collider that holds the ray's origin (the player's own capsule
// around the camera).
class RayQuery : public btBroadphaseRayCallback {
 public:
  RayQuery(const btVector3& from, const btVector3& direction, float max_distance, std::uint32_t layer_mask)
      : from_(from), direction_(direction), best_(max_distance), layer_mask_(layer_mask) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = max_distance;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ColliderEntry* entry = entry_from(object);
    if (!entry) return true;
    const int layer = entry->object->layer();
    if (layer == kIgnoreRaycastLayer || !(layer_mask_ & (1u << layer))) return true;
    const btTransform& pose = object->getWorldTransform();
    const btVector3 o = pose.invXform(from_);
    const btVector3 d = direction_ * pose.getBasis();  // into local space
    const glm::vec3& dims = entry->dims;
    LocalRayHit local;
    bool hit = false;
    switch (entry->built.kind) {
      case ShapeKind::box: hit = ray_box(o, d, to_bt(dims), best_, local); break;
      case ShapeKind::sphere: hit = ray_sphere(o, d, dims.x, best_, local); break;
      case ShapeKind::capsule: hit = ray_capsule(o, d, dims.x, dims.y, best_, local); break;
    }
    if (hit) {
      best_ = local.distance;
      normal_ = pose.getBasis() * local.normal;
      entry_ = entry;
    }
    return true;
  }

  const ColliderEntry* entry() const { return entry_; }
  float distance() const { return best_; }
  glm::vec3 normal() const { return to_glm(normal_); }

 private:
  btVector3 from_;
  btVector3 direction_;
  float best_;
  std::uint32_t layer_mask_;
  btVector3 normal_{0, 0, 0};
  const ColliderEntry* entry_ = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- [setup]

class BulletPhysics::PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const BulletPhysics& physics) : physics_(physics) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return physics_.wants_pair(entry_from(static_cast<const btCollisionObject*>(a->m_clientObject)),
                               entry_from(static_cast<const btCollisionObject*>(b->m_clientObject)));
  }

 private:
  const BulletPhysics& physics_;
};

// Our pair rule replaces Bullet's, which skips pairs of sleeping or static objects.
class BulletPhysics::Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const BulletPhysics& physics)
      : btCollisionDispatcher(config), physics_(physics) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const ColliderEntry* ea = entry_from(a);
    const ColliderEntry* eb = entry_from(b);
    // Trigger pairs need no manifold (no contact points, no solver); collect_pairs tests
    // them itself, which spares Bullet's penetration solver for volumes deep inside others.
    return physics_.wants_pair(ea, eb) && !ea->trigger() && !eb->trigger();
  }

 private:
  const BulletPhysics& physics_;
};

BulletPhysics::BulletPhysics()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<Dispatcher>(config_.get(), *this)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<PairFilter>(*this)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())) {
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // Static colliders sleep and are refreshed by hand when they move; see sync_colliders.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(to_bt(gravity_));
}

BulletPhysics::~BulletPhysics() {
  for (auto& body : bodies_) detach(*body);
  for (auto& entry : entries_) detach(*entry);
}

void BulletPhysics::set_gravity(glm::vec3 gravity) {
  gravity_ = gravity;
  world_->setGravity(to_bt(gravity));
  for (auto& body : bodies_) body->applied_gravity = -1;
}

bool BulletPhysics::wants_pair(const ColliderEntry* a, const ColliderEntry* b) const {
  if (!a || !b || a == b || a->object == b->object) return false;
  if (a->trigger() || b->trigger()) {
    if (!a->mobile && !b->mobile) return false;
  } else if (!is_dynamic(a) && !is_dynamic(b)) {
    return false;
  }
  const Object* owner = owner_of(*a);
  return !owner || owner != owner_of(*b);
}

// A solid that does not ride on a body or mover (an owner's limbs move with him).
bool BulletPhysics::stands_still(const ColliderEntry& entry) const {
  return !entry.trigger() && !entry.mover && !entry.body && !owner_of(entry);
}

const Object* BulletPhysics::owner_of(const ColliderEntry& entry) const {
  if (owners_.empty()) return nullptr;
  for (const Object* o = entry.object; o; o = o->parent()) {
    if (owners_.count(o)) return o;
  }
  return nullptr;
}

// ---------------------------------------------------------------- [registration]

ColliderEntry* BulletPhysics::entry_of(const Collider& collider) const {
  const auto it = by_collider_.find(&collider);
  return it == by_collider_.end() ? nullptr : it->second;
}

BodyEntry* BulletPhysics::body_of(const RigidBody& body) const {
  const auto it = by_body_.find(&body);
  return it == by_body_.end() ? nullptr : it->second;
}

void BulletPhysics::mark_dirty(Object& object) { dirty_.emplace_back(&object); }

void BulletPhysics::add_collider(Collider& collider) {
  if (entry_of(collider)) return;
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->object = &collider.object();
  entry->mover = dynamic_cast<CharacterMover*>(&collider);
  entry->id = next_id_++;
  entry->index = entries_.size();
  entry->mobile = moved_.count(&collider) > 0;
  by_collider_[&collider] = entry.get();
  if (entry->mover) {
    movers_.push_back(entry.get());
    ++owners_[entry->object];
  }
  mark_dirty(*entry->object);
  entries_.push_back(std::move(entry));
}

void BulletPhysics::remove_collider(Collider& collider) {
  if (ColliderEntry* entry = entry_of(collider)) drop_entry(*entry, true);
}

void BulletPhysics::forget_collider(Collider& collider) {
  moved_.erase(&collider);
  if (ColliderEntry* entry = entry_of(collider)) drop_entry(*entry, false);
}

void BulletPhysics::drop_entry(ColliderEntry& entry, bool deliver_leave) {
  tracker_.collider_removed(entry.id, deliver_leave);
  // No walk up the parents here: when the world goes away they may be gone already. Counting a
  // limb that leaves is harmless, a sight answer is only asked again.
  if (!entry.trigger()) ++still_changes_;
  Object& object = *entry.object;
  const bool had_body = entry.body != nullptr;
  detach(entry);
  // Whatever rested on it must fall now.
  if (!entry.trigger()) wake_bodies();
  if (entry.mover) {
    std::erase(movers_, &entry);
    if (--owners_[&object] == 0) owners_.erase(&object);
  }
  by_collider_.erase(entry.collider);
  const std::size_t index = entry.index;
  entries_[index] = std::move(entries_.back());
  entries_[index]->index = index;
  entries_.pop_back();  // entry is gone from here on
  if (had_body) mark_dirty(object);
}

void BulletPhysics::add_body(RigidBody& body) {
  if (body_of(body)) return;
  auto entry = std::make_unique<BodyEntry>();
  entry->body = &body;
  entry->object = &body.object();
  by_body_[&body] = entry.get();
  ++owners_[entry->object];
  mark_dirty(*entry->object);
  bodies_.push_back(std::move(entry));
}

void BulletPhysics::remove_body(RigidBody& body) {
  if (BodyEntry* entry = body_of(body)) drop_body(*entry);
}

void BulletPhysics::forget_body(RigidBody& body) { remove_body(body); }

void BulletPhysics::drop_body(BodyEntry& body) {
  Object& object = *body.object;
  detach(body);
  if (--owners_[&object] == 0) owners_.erase(&object);
  by_body_.erase(body.body);
  std::erase_if(bodies_, [&](const std::unique_ptr<BodyEntry>& b) { return b.get() == &body; });
  mark_dirty(object);  // its collider stands alone again
}

void BulletPhysics::wake_bodies() {
  for (auto& body : bodies_) {
    if (body->rb && body->mode == BodyMode::dynamic) body->rb->activate(true);
  }
}

// ---------------------------------------------------------------- [rebuilding an object]

void BulletPhysics::flush() {
  if (dirty_.empty()) return;
  // In the order they were marked, each once: the order Bullet receives its objects in decides
  // the order the solver meets contacts, so it must not follow where the heap put them (runs
  // repeat to the bit only then).
  std::vector<Object*> objects;
  std::unordered_set<const Object*> seen;
  for (const Ref<Object>& ref : dirty_) {
    Object* o = ref.get();
    if (o && seen.insert(o).second) objects.push_back(o);
  }
  dirty_.clear();
  for (Object* o : objects) rebuild(*o);
}

BodyMode BulletPhysics::mode_for(const BodyEntry& body) const {
  for (const Collider* c : body.object->get_components<Collider>()) {
    const ColliderEntry* e = entry_of(*c);
    if (e && e->mover) return BodyMode::inert;  // the mover moves this object
  }
  const Object* parent = body.object->parent();
  if (body.body->is_kinematic || (parent && !parent->get_component<RigidBody>())) return BodyMode::kinematic;
  return BodyMode::dynamic;
}

// Every Bullet object of one object is taken down and built again from the components:
// cheaper to get right than patching, and it only happens when something was added,
// removed, resized or switched mode.
void BulletPhysics::rebuild(Object& object) {
  std::vector<ColliderEntry*> colliders;
  for (const Collider* c : object.get_components<Collider>()) {
    if (ColliderEntry* e = entry_of(*c)) colliders.push_back(e);
  }
  BodyEntry* body = nullptr;
  for (const RigidBody* b : object.get_components<RigidBody>()) {
    if ((body = body_of(*b))) break;
  }
  if (body) detach(*body);
  for (ColliderEntry* e : colliders) detach(*e);

  const glm::mat4 world = object.transform().world_matrix();
  for (ColliderEntry* e : colliders) build_shape(*e, world);
  if (body) {
    body->mode = mode_for(*body);
    body->seen_parent = object.parent();
    body->seen_kinematic = body->body->is_kinematic;
    body->built_mass = body->body->mass;
    body->shape_collider = nullptr;
    for (ColliderEntry* e : colliders) {
      if (!e->trigger() && !e->mover) {
        body->shape_collider = e;
        break;
      }
    }
    attach_body(*body, world);
  }
  for (ColliderEntry* e : colliders) {
    if (stands_still(*e)) ++still_changes_;
    if (!e->body) attach_static(*e, world);
    // Anything under a body or mover moves with it, so it counts as moving from the start.
    if (owner_of(*e)) e->mobile = true;
    e->pose.capture(object);
    e->built_once = true;
  }
  if (body && body->mode != BodyMode::inert) wake_bodies();
}

void BulletPhysics::detach(ColliderEntry& entry) {
  if (entry.body) detach(*entry.body);
  if (entry.own && entry.own->getBroadphaseHandle()) world_->removeCollisionObject(entry.own.get());
}

void BulletPhysics::detach(BodyEntry& body) {
  if (body.rb) {
    if (body.mode == BodyMode::dynamic) body.angular_velocity = to_glm(body.rb->getAngularVelocity());
    world_->removeRigidBody(body.rb.get());
    body.rb.reset();
  }
  if (body.shape_collider) body.shape_collider->body = nullptr;
  body.shape_collider = nullptr;
}

void BulletPhysics::build_shape(ColliderEntry& entry, const glm::mat4& world) {
  entry.built = entry.collider->shape();
  // Movers ignore the object's scale: the player's capsule is sized in metres.
  const glm::vec3 scale = entry.mover ? glm::vec3(1.0f) : scale_of(world);
  entry.built_scale = scale;
  const glm::vec3& e = entry.built.extent;
  // The field values are checked as written; the scale then only stretches them.
  auto sized = [](float value, float factor) { return std::max(value * std::abs(factor), kMinDimension); };
  switch (entry.built.kind) {
    case ShapeKind::box: {
      entry.dims = glm::vec3(sized(checked_dimension(e.x, entry, "width"), scale.x),
                             sized(checked_dimension(e.y, entry, "height"), scale.y),
                             sized(checked_dimension(e.z, entry, "depth"), scale.z)) * 0.5f;
      entry.shape = std::make_unique<btBoxShape>(to_bt(entry.dims));
      break;
    }
    case ShapeKind::sphere: {
      const float r = sized(checked_dimension(e.x, entry, "radius"), std::max({scale.x, scale.y, scale.z}));
      entry.dims = glm::vec3(r, 0.0f, 0.0f);
      entry.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ShapeKind::capsule: {
      const float r = sized(checked_dimension(e.x, entry, "radius"), std::max(scale.x, scale.z));
      const float h = sized(checked_dimension(e.y, entry, "height"), scale.y);
      const float half_segment = std::max(0.0f, h * 0.5f - r);
      entry.dims = glm::vec3(r, half_segment, 0.0f);
      entry.shape = std::make_unique<btCapsuleShape>(r, 2.0f * half_segment);
      break;
    }
  }
}

void BulletPhysics::attach_static(ColliderEntry& entry, const glm::mat4& world) {
  if (!entry.own) entry.own = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *entry.own;
  o.setCollisionShape(entry.shape.get());
  o.setUserPointer(&entry);
  int flags = entry.mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (entry.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setWorldTransform(entry.mover ? mover_pose(*entry.object, *entry.mover)
                                  : shape_pose(world, entry.built.center * entry.built_scale));
  o.setFriction(kFriction);
  // Sleeping keeps Bullet from refreshing hundreds of static bounds every step; movers stay
  // awake because they move every step.
  o.forceActivationState(entry.mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world_->addCollisionObject(&o);
}

void BulletPhysics::attach_body(BodyEntry& body, const glm::mat4& world) {
  RigidBody& component = *body.body;
  if (body.mode == BodyMode::inert) return;
  ColliderEntry* shape_entry = body.shape_collider;
  if (!shape_entry && body.mode == BodyMode::kinematic) return;  // nothing to show for it
  btConvexShape* shape = nullptr;
  if (shape_entry) {
    shape = shape_entry->shape.get();
    body.local_center = shape_entry->built.center * shape_entry->built_scale;
  } else {
    if (!body.fallback_shape) body.fallback_shape = std::make_unique<btSphereShape>(kFallbackRadius);
    shape = body.fallback_shape.get();
    body.local_center = glm::vec3(0.0f);
  }
  const bool dynamic = body.mode == BodyMode::dynamic;
  const float mass = usable_mass(component.mass);
  btVector3 inertia(0, 0, 0);
  if (dynamic) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(dynamic ? mass : 0.0f, nullptr, shape, inertia);
  info.m_angularDamping = kAngularDamping;
  info.m_friction = kFriction;
  info.m_startWorldTransform = shape_pose(world, body.local_center);
  body.rb = std::make_unique<btRigidBody>(info);
  btRigidBody& rb = *body.rb;
  rb.setUserPointer(shape_entry);
  int flags = rb.getCollisionFlags();
  if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (!shape_entry) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  rb.setCollisionFlags(flags);
  // Gravity is ours per body (use_gravity), so the world must not overwrite it.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (dynamic) {
    rb.setLinearVelocity(to_bt(component.velocity));
    rb.setAngularVelocity(to_bt(body.angular_velocity));
  } else {
    rb.forceActivationState(DISABLE_DEACTIVATION);
  }
  world_->addRigidBody(&rb);
  if (shape_entry) shape_entry->body = &body;
  body.applied_constraints = -1;
  body.applied_gravity = -1;
  body.written_velocity = component.velocity;
  body.pose.capture(*body.object);
}

// ---------------------------------------------------------------- [the step]

void BulletPhysics::begin_frame(World& /*world*/) {
  for (ColliderEntry* entry : movers_) entry->mover->expire_input();
}

void BulletPhysics::physics_step(World& /*world*/, float dt) {
  flush();
  sync_colliders();
  sync_bodies(dt);
  move_characters(dt);
  world_->stepSimulation(dt, 0);
  write_back_bodies();
  collect_pairs();
  tracker_.deliver();
}

// Static and transform-driven colliders follow their objects. The common case, nothing
// moved, costs a few comparisons per collider.
void BulletPhysics::sync_colliders() {
  check_shapes();
  bool solid_moved = false;
  bool still_moved = false;
  for (const auto& owned : entries_) {
    ColliderEntry& e = *owned;
    if (e.pose.matches(*e.object) || e.body || e.mover || !e.own) continue;
    const glm::mat4 world = e.object->transform().world_matrix();
    if (!same_scale(scale_of(world), e.built_scale)) {
      mark_dirty(*e.object);
      continue;
    }
    e.own->setWorldTransform(shape_pose(world, e.built.center * e.built_scale));
    e.pose.capture(*e.object);
    if (!e.mobile) {
      // The broad phase skipped its pairs while it stood still; let it look again.
      e.mobile = true;
      moved_.insert(e.collider);
      world_->removeCollisionObject(e.own.get());
      world_->addCollisionObject(e.own.get());
    } else {
      world_->updateSingleAabb(e.own.get());
    }
    if (e.trigger()) continue;
    solid_moved = true;
    if (stands_still(e)) still_moved = true;
  }
  if (still_moved) ++still_changes_;
  if (solid_moved) wake_bodies();
  flush();
}

// Sizes and trigger flags are scene data that hardly ever change once a collider is in the
// world, so each step looks at a slice of the colliders: a change is seen within
// kShapeCheckSteps steps, and hundreds of still colliders cost nothing in between.
void BulletPhysics::check_shapes() {
  const std::size_t count = entries_.size();
  if (count == 0) return;
  const std::size_t slice = (count + kShapeCheckSteps - 1) / kShapeCheckSteps;
  for (std::size_t k = 0; k < slice; ++k) {
    shape_cursor_ = (shape_cursor_ + 1) % count;
    ColliderEntry& e = *entries_[shape_cursor_];
    if (!same(e.collider->shape(), e.built)) mark_dirty(*e.object);
  }
}

void BulletPhysics::sync_bodies(float dt) {
  // What decides a body's mode besides registration (which rebuilds anyway): its flag, its
  // parent and, for a simulated body, its mass.
  for (const auto& owned : bodies_) {
    BodyEntry& b = *owned;
    if (b.object->parent() != b.seen_parent || b.body->is_kinematic != b.seen_kinematic ||
        bits_of(b.body->mass) != bits_of(b.built_mass)) {
      mark_dirty(*b.object);
    }
  }
  flush();
  for (const auto& owned : bodies_) {
    BodyEntry& b = *owned;
    RigidBody& component = *b.body;
    if (b.rb) {
      if (!b.pose.matches(*b.object)) follow_transform(b);
      if (b.mode == BodyMode::dynamic) apply_controls(b);
    } else if (b.mode == BodyMode::inert) {
      push_mover(b, dt);
    }
    component.clear_pending_forces();  // a kinematic body ignores forces, as it should
  }
}

// The object was moved by hand or by its parent: the body goes where it is now. Bullet
// derives a kinematic body's velocity from the last pose, so it still pushes what it meets.
void BulletPhysics::follow_transform(BodyEntry& b) {
  btRigidBody& rb = *b.rb;
  const glm::mat4 world = b.object->transform().world_matrix();
  if (b.shape_collider && !same_scale(scale_of(world), b.shape_collider->built_scale)) mark_dirty(*b.object);
  const btTransform pose = shape_pose(world, b.local_center);
  rb.setWorldTransform(pose);
  if (b.mode == BodyMode::dynamic) {
    rb.setInterpolationWorldTransform(pose);
    rb.activate(true);
  }
  b.pose.capture(*b.object);
}

void BulletPhysics::apply_controls(BodyEntry& b) {
  btRigidBody& rb = *b.rb;
  RigidBody& component = *b.body;
  if (component.constraints != b.applied_constraints) {
    const int c = component.constraints;
    rb.setLinearFactor(axis_factor(c, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    rb.setAngularFactor(axis_factor(c, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    // A freeze stops motion on that axis at once, not just further acceleration.
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    b.applied_constraints = c;
    rb.activate(true);
  }
  const int gravity_on = component.use_gravity ? 1 : 0;
  if (gravity_on != b.applied_gravity) {
    rb.setGravity(gravity_on ? to_bt(gravity_) : btVector3(0, 0, 0));
    b.applied_gravity = gravity_on;
    rb.activate(true);
  }
  if (component.velocity != b.written_velocity) {
    rb.setLinearVelocity(to_bt(component.velocity) * rb.getLinearFactor());
    rb.activate(true);
  }
  const glm::vec3 force = component.pending_force();
  const glm::vec3 torque = component.pending_torque();
  if (force != glm::vec3(0.0f) || torque != glm::vec3(0.0f)) {
    rb.applyCentralForce(to_bt(force));
    rb.applyTorque(to_bt(torque));
    rb.activate(true);
  }
}

CharacterMover* BulletPhysics::mover_of(const Object& object) const {
  for (const Collider* c : object.get_components<Collider>()) {
    const ColliderEntry* e = entry_of(*c);
    if (e && e->mover) return e->mover;
  }
  return nullptr;
}

// A body on a mover's object moves nothing itself; its velocity and forces are the mover's
// knock-back, which the mover's step then slides along walls and wears down.
void BulletPhysics::push_mover(BodyEntry& b, float dt) {
  CharacterMover* mover = mover_of(*b.object);
  RigidBody& component = *b.body;
  if (!mover || component.is_kinematic) return;
  glm::vec3 velocity = mover->knock_back();
  if (!same(component.velocity, b.written_velocity)) velocity = component.velocity;
  velocity += component.pending_force() * (dt / usable_mass(component.mass));
  if (!finite(velocity)) {
    log::warning("physics: the rigid body on \"" + b.object->path() +
                 "\" was given a velocity or force that is not a number; the push is ignored");
    return;
  }
  mover->set_knock_back(frozen_out(velocity, component.constraints));
}

void BulletPhysics::move_characters(float dt) {
  for (ColliderEntry* entry : movers_) {
    if (!entry->own) continue;  // not built yet
    move_character(*world_, *entry, gravity_, dt);
    entry->pose.capture(*entry->object);
  }
}

void BulletPhysics::write_back_bodies() {
  for (const auto& owned : bodies_) {
    BodyEntry& b = *owned;
    if (!b.rb) {
      if (b.mode != BodyMode::inert) continue;
      if (const CharacterMover* mover = mover_of(*b.object)) {
        b.body->velocity = mover->knock_back();
        b.written_velocity = b.body->velocity;
      }
      continue;
    }
    if (b.mode != BodyMode::dynamic) {
      // A kinematic body has no velocity of its own; one thrown later starts from rest.
      b.body->velocity = glm::vec3(0.0f);
      b.written_velocity = b.body->velocity;
      continue;
    }
    const btTransform& pose = b.rb->getWorldTransform();
    const glm::quat rotation = to_glm(pose.getRotation());
    Transform& t = b.object->transform();
    t.set_rotation(rotation);
    t.set_position(to_glm(pose.getOrigin()) - rotation * b.local_center);
    b.pose.capture(*b.object);
    b.body->velocity = to_glm(b.rb->getLinearVelocity());
    b.written_velocity = b.body->velocity;
    // Bullet refreshes bounds before it integrates; rays after the step need the new ones.
    world_->updateSingleAabb(b.rb.get());
  }
}

void BulletPhysics::collect_pairs() {
  tracker_.begin_step();
  collect_contacts();
  collect_trigger_overlaps();
  tracker_.end_step();
}

// Solid pairs that touch, from Bullet's manifolds.
void BulletPhysics::collect_contacts() {
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    ColliderEntry* a = entry_from(m->getBody0());
    ColliderEntry* b = entry_from(m->getBody1());
    if (!wants_pair(a, b) || a->trigger() || b->trigger()) continue;  // kept from before a change
    int deepest = 0;
    for (int k = 1; k < m->getNumContacts(); ++k) {
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    }
    const btManifoldPoint& p = m->getContactPoint(deepest);
    if (p.getDistance() > kContactDistance) continue;
    const glm::vec3 point = (to_glm(p.getPositionWorldOnA()) + to_glm(p.getPositionWorldOnB())) * 0.5f;
    const glm::vec3 normal = to_glm(p.m_normalWorldOnB);  // from body 1 towards body 0
    if (a->id < b->id) {
      tracker_.add(PairSample{a->id, b->id, a->collider, b->collider, false, point, normal});
    } else {
      tracker_.add(PairSample{b->id, a->id, b->collider, a->collider, false, point, -normal});
    }
  }
}

// Trigger pairs whose bounds overlap in the broad phase, tested exactly with GJK (a yes or
// no is all a trigger needs).
void BulletPhysics::collect_trigger_overlaps() {
  ++overlap_step_;
  btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto* oa = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    ColliderEntry* a = entry_from(oa);
    ColliderEntry* b = entry_from(ob);
    if (!a || !b || (!a->trigger() && !b->trigger()) || !wants_pair(a, b)) continue;
    if (a->id > b->id) {
      std::swap(a, b);
      std::swap(oa, ob);
    }
    if (!overlapping(*a, *oa, *b, *ob)) continue;
    tracker_.add(PairSample{a->id, b->id, a->collider, b->collider, true, {}, {}});
  }
  // Pairs the broad phase no longer reports are forgotten now and then, not every step.
  if (overlap_memo_.size() > 2 * static_cast<std::size_t>(pairs.size()) + 64) {
    std::erase_if(overlap_memo_, [this](const auto& kept) { return kept.second.seen != overlap_step_; });
  }
}

// `low` has the smaller id; ol and oh are the Bullet objects the broad phase paired.
bool BulletPhysics::overlapping(const ColliderEntry& low, const btCollisionObject& ol, const ColliderEntry& high,
                                const btCollisionObject& oh) {
  OverlapMemo& memo = overlap_memo_[(std::uint64_t{low.id} << 32) | high.id];
  const bool known = memo.seen + 1 == overlap_step_ && memo.low_shape == low.shape.get() &&
                     memo.high_shape == high.shape.get() && memo.low_pose == ol.getWorldTransform() &&
                     memo.high_pose == oh.getWorldTransform();
  if (!known) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = oh.getWorldTransform().getOrigin() - ol.getWorldTransform().getOrigin();
    const bool apart = btGjkEpaSolver2::Distance(low.shape.get(), ol.getWorldTransform(), high.shape.get(),
                                                 oh.getWorldTransform(), guess, result);
    memo.touching = !apart && result.status == btGjkEpaSolver2::sResults::Penetrating;
    memo.low_pose = ol.getWorldTransform();
    memo.high_pose = oh.getWorldTransform();
    memo.low_shape = low.shape.get();
    memo.high_shape = high.shape.get();
  }
  memo.seen = overlap_step_;
  return memo.touching;
}

// ---------------------------------------------------------------- [rays]

std::optional<RayHit> BulletPhysics::raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                             std::uint32_t layer_mask) {
  const float length = glm::length(direction);
  if (!(length > 1e-6f) || !(max_distance > 0.0f) || !std::isfinite(max_distance)) return std::nullopt;
  flush();
  const glm::vec3 dir = direction / length;
  const btVector3 from = to_bt(origin);
  RayQuery query(from, to_bt(dir), max_distance, layer_mask);
  broadphase_->rayTest(from, to_bt(origin + dir * max_distance), query);
  const ColliderEntry* entry = query.entry();
  if (!entry) return std::nullopt;
  RayHit hit;
  hit.object = entry->object;
  hit.collider = entry->collider;
  hit.distance = query.distance();
  hit.point = origin + dir * hit.distance;
  hit.normal = query.normal();
  hit.layer = entry->object->layer();
  return hit;
}

}  // namespace hb::bullet

// ---------------------------------------------------------------- [installation]

namespace hb {
namespace {

// Colliders and bodies enabled before the service existed join it now.
void adopt(Object& object) {
  if (!object.active_in_hierarchy()) return;
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (!c.enabled()) continue;
    if (dynamic_cast<Collider*>(&c) || dynamic_cast<RigidBody*>(&c)) c.on_enable();
  }
  for (Object* child : object.children()) adopt(*child);
}

}  // namespace

Physics& install_physics(World& world) {
  if (Physics* existing = world.service<Physics>()) return *existing;
  Physics& physics = world.add_service<bullet::BulletPhysics>();
  for (Object* root : world.roots()) adopt(*root);
  return physics;
}

}  // namespace hb
