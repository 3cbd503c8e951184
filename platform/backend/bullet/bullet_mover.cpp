// The character mover's sweeps (see bullet_mover.h).
#include "platform/backend/bullet/bullet_mover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "platform/backend/bullet/bullet_convert.h"

namespace hb::bullet {
namespace {

// Gap kept between the capsule and what it stops against, so the next sweep does not start
// touching (a sweep from contact reports a hit at once).
constexpr float kSkin = 0.01f;
constexpr int kSlideIterations = 4;
constexpr int kPushOutIterations = 4;
// Penetration below this is left alone: resting contact, not something to escape.
constexpr float kPushOutTolerance = 0.005f;
constexpr float kMaxFallSpeed = 50.0f;

bool is_at_or_below(const Object* object, const Object* root) {
  for (const Object* o = object; o; o = o->parent()) {
    if (o == root) return true;
  }
  return false;
}

// Solid colliders other than the mover itself and what hangs under it.
bool blocks(const btCollisionObject* object, const ColliderEntry& self) {
  const ColliderEntry* e = entry_from(object);
  if (!e || e == &self || e->trigger()) return false;
  return !is_at_or_below(e->object, self.object);
}

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const btVector3& from, const btVector3& to, const ColliderEntry& self)
      : ClosestConvexResultCallback(from, to), self_(self), direction_((to - from).normalized()) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
    const btVector3 normal = normal_in_world
                                 ? result.m_hitNormalLocal
                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // A surface we move along or away from (the floor under a walk) does not stop us.
    if (normal.dot(direction_) > -1e-3f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
  }

 private:
  const ColliderEntry& self_;
  btVector3 direction_;
};

class PushOutCallback : public btCollisionWorld::ContactResultCallback {
 public:
  explicit PushOutCallback(const ColliderEntry& self) : self_(self) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -point.getDistance();
    if (depth <= kPushOutTolerance) return 0;
    // The normal points from the second object towards the first.
    const bool self_first = a->getCollisionObject() == self_.bullet_object();
    const glm::vec3 out = to_glm(point.m_normalWorldOnB) * (self_first ? 1.0f : -1.0f);
    const glm::vec3 step = out * depth;
    // Keep the largest push per axis so two contacts with one wall do not double it.
    for (int i = 0; i < 3; ++i) {
      if (std::abs(step[i]) > std::abs(push[i])) push[i] = step[i];
    }
    return 0;
  }

  glm::vec3 push{0.0f};

 private:
  const ColliderEntry& self_;
};

struct SweepHit {
  float fraction;
  glm::vec3 normal;
  glm::vec3 point;
};

// The walls one move slid along (level unit normals), so a push can lose what drives into
// them instead of leaping round the corner where a wall ends.
struct Walls {
  std::array<glm::vec3, kSlideIterations> normals{};
  int count = 0;
  void add(const glm::vec3& normal) {
    if (count < kSlideIterations) normals[static_cast<std::size_t>(count++)] = normal;
  }
};

class Sweeper {
 public:
  Sweeper(btCollisionWorld& world, ColliderEntry& self)
      : world_(world), self_(self), shape_(static_cast<const btConvexShape*>(self.shape.get())) {}

  std::optional<SweepHit> sweep(const glm::vec3& from, const glm::vec3& to) const {
    if (glm::length(to - from) < 1e-6f) return std::nullopt;
    const btTransform start(btQuaternion::getIdentity(), to_bt(from));
    const btTransform end(btQuaternion::getIdentity(), to_bt(to));
    SweepCallback callback(start.getOrigin(), end.getOrigin(), self_);
    world_.convexSweepTest(shape_, start, end, callback);
    if (!callback.hasHit()) return std::nullopt;
    return SweepHit{callback.m_closestHitFraction, glm::normalize(to_glm(callback.m_hitNormalWorld)),
                    to_glm(callback.m_hitPointWorld)};
  }

  // As far along delta as the world allows, stopping kSkin short of a hit.
  glm::vec3 move(const glm::vec3& from, const glm::vec3& delta, std::optional<SweepHit>* hit_out = nullptr) const {
    const float length = glm::length(delta);
    const auto hit = sweep(from, from + delta);
    if (hit_out) *hit_out = hit;
    if (!hit) return from + delta;
    return from + delta * (std::max(0.0f, hit->fraction * length - kSkin) / length);
  }

  // Horizontal motion that slides along walls instead of stopping dead.
  glm::vec3 slide(glm::vec3 position, glm::vec3 delta, Walls& walls) const {
    for (int i = 0; i < kSlideIterations && glm::length(delta) > 1e-5f; ++i) {
      std::optional<SweepHit> hit;
      const glm::vec3 reached = move(position, delta, &hit);
      if (!hit) return reached;
      glm::vec3 remaining = delta - (reached - position);
      position = reached;
      // Everything met sideways counts as a wall: sliding never climbs or digs.
      glm::vec3 wall(hit->normal.x, 0.0f, hit->normal.z);
      if (glm::length(wall) < 1e-4f) break;
      wall = glm::normalize(wall);
      walls.add(wall);
      remaining -= wall * glm::dot(remaining, wall);
      remaining.y = 0.0f;
      delta = remaining;
    }
    return position;
  }

  glm::vec3 push_out(glm::vec3 position) const {
    btCollisionObject* object = self_.bullet_object();
    for (int i = 0; i < kPushOutIterations; ++i) {
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(position)));
      PushOutCallback callback(self_);
      world_.contactTest(object, callback);
      if (glm::length(callback.push) < 1e-5f) break;
      position += callback.push;
    }
    return position;
  }

 private:
  btCollisionWorld& world_;
  ColliderEntry& self_;
  const btConvexShape* shape_;
};

// Where a move ended and whether it stands on something.
struct Landing {
  glm::vec3 position;
  bool grounded;
};

// Walking up: lift by step_offset, move, then reach down. Taken only when what it lands on
// is no higher than step_offset above the feet; a taller obstacle (or a drop) is left to the
// plain move. Checking the contact point rather than the normal lets the capsule's round
// bottom roll over a tread's edge.
std::optional<Landing> step_move(const Sweeper& sweeper, const glm::vec3& start, const glm::vec3& horizontal,
                                 float step_offset, float feet_below_centre, float fall, Walls& walls) {
  const glm::vec3 lifted = sweeper.move(start, glm::vec3(0.0f, step_offset, 0.0f));
  const float lift = lifted.y - start.y;
  const glm::vec3 moved = sweeper.slide(lifted, horizontal, walls);
  std::optional<SweepHit> hit;
  const glm::vec3 landed = sweeper.move(moved, glm::vec3(0.0f, -(lift + step_offset + fall), 0.0f), &hit);
  const float start_feet = start.y - feet_below_centre;
  if (!hit || hit->point.y > start_feet + step_offset + 1e-3f) return std::nullopt;
  return Landing{landed, true};
}

// Walking on the level, or falling: move, then reach down by the fall (and, from the ground,
// by step_offset too, so the mover walks down stairs instead of hopping off each tread).
Landing plain_move(const Sweeper& sweeper, glm::vec3 position, const glm::vec3& horizontal, float reach_extra,
                   float fall, float min_ground_normal, Walls& walls) {
  position = sweeper.slide(position, horizontal, walls);
  std::optional<SweepHit> hit;
  const glm::vec3 landed = sweeper.move(position, glm::vec3(0.0f, -(fall + reach_extra), 0.0f), &hit);
  if (hit && hit->normal.y >= min_ground_normal) return Landing{landed, true};
  if (!hit) return Landing{position - glm::vec3(0.0f, fall, 0.0f), false};
  // Too steep to stand on: come down onto it (no snapping to it) and slide down along it
  // with what is left of the fall.
  const float dropped = std::min(position.y - landed.y, fall);
  position.y -= dropped;
  const glm::vec3 rest(0.0f, dropped - fall, 0.0f);
  const glm::vec3 along = rest - hit->normal * glm::dot(rest, hit->normal);
  if (glm::length(along) > 1e-5f) position = sweeper.move(position, along);
  return Landing{position, false};
}

// A push loses what drives into the walls met this step and, on the ground, slows by
// friction until it stops.
glm::vec3 settled_knock_back(glm::vec3 velocity, const Walls& walls, bool grounded, float dt) {
  for (int i = 0; i < walls.count; ++i) {
    const glm::vec3& wall = walls.normals[static_cast<std::size_t>(i)];
    const float into = glm::dot(velocity, wall);
    if (into < 0.0f) velocity -= wall * into;
  }
  velocity.y = 0.0f;
  if (!grounded) return velocity;
  const float speed = glm::length(velocity);
  const float slowed = speed - CharacterMover::kKnockBackFriction * dt;
  return slowed > 0.0f ? velocity * (slowed / speed) : glm::vec3(0.0f);
}

// How far past the capsule's reach a still mover's surroundings are recorded: well beyond what
// its sweep down and its push-out can touch.
constexpr float kRestMargin = 0.5f;

// The Bullet objects whose bounds come near the capsule from start down to start - drop.
class Surroundings : public btBroadphaseAabbCallback {
 public:
  explicit Surroundings(const ColliderEntry& self) : self_(self) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    MoverRest::Near near;
    near.object = object;
    near.blocks = blocks(object, self_);
    if (near.blocks) {
      near.shape = object->getCollisionShape();
      near.shape_type = near.shape->getShapeType();
      near.aabb_min = proxy->m_aabbMin;
      near.aabb_max = proxy->m_aabbMax;
      near.pose = object->getWorldTransform();
    }
    found.push_back(near);
    return true;
  }

  static std::vector<MoverRest::Near> of(btCollisionWorld& world, const ColliderEntry& self, const glm::vec3& start,
                                         float drop) {
    const btConvexShape& shape = *static_cast<const btConvexShape*>(self.shape.get());
    btVector3 top_min, top_max, bottom_min, bottom_max;
    shape.getAabb(btTransform(btQuaternion::getIdentity(), to_bt(start)), top_min, top_max);
    shape.getAabb(btTransform(btQuaternion::getIdentity(), to_bt(start - glm::vec3(0.0f, drop, 0.0f))), bottom_min,
                  bottom_max);
    top_min.setMin(bottom_min);
    top_max.setMax(bottom_max);
    const btVector3 margin(kRestMargin, kRestMargin, kRestMargin);
    Surroundings callback(self);
    world.getBroadphase()->aabbTest(top_min - margin, top_max + margin, callback);
    // The tree's walk order shifts as it rebalances; only the set counts.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const MoverRest::Near& a, const MoverRest::Near& b) { return std::less<>()(a.object, b.object); });
    return std::move(callback.found);
  }

  std::vector<MoverRest::Near> found;

 private:
  const ColliderEntry& self_;
};

void place(btCollisionWorld& world, btCollisionObject& object, const glm::vec3& position) {
  object.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(position)));
  world.updateSingleAabb(&object);
}

}  // namespace

bool MoverRest::Near::operator==(const Near& other) const {
  if (object != other.object || blocks != other.blocks) return false;
  if (!blocks) return true;
  return shape == other.shape && shape_type == other.shape_type && aabb_min == other.aabb_min &&
         aabb_max == other.aabb_max && pose == other.pose;
}

void move_character(btCollisionWorld& world, ColliderEntry& entry, glm::vec3 gravity, float dt) {
  CharacterMover& mover = *entry.mover;
  Transform& transform = entry.object->transform();
  const Sweeper sweeper(world, entry);
  const glm::vec3 start = transform.position() + mover.center;

  const bool was_grounded = mover.grounded();
  float vertical = was_grounded ? 0.0f : mover.vertical_speed();
  vertical = std::max(vertical + gravity.y * dt, -kMaxFallSpeed);
  const float fall = std::max(0.0f, -vertical * dt);
  // A push adds to the stick: a knocked player who keeps steering still flies.
  glm::vec3 horizontal = (mover.move_input() + mover.knock_back()) * dt;
  horizontal.y = 0.0f;
  if (!std::isfinite(horizontal.x) || !std::isfinite(horizontal.z)) horizontal = glm::vec3(0.0f);
  const float step = std::max(0.0f, mover.step_offset);
  const float feet_below_centre = entry.dims.x + entry.dims.y;
  const float min_ground_normal = std::cos(glm::radians(std::clamp(mover.slope_limit, 0.0f, 89.0f)));

  // Standing still: when the last step from this very start among the same surroundings
  // changed nothing, this one would not either.
  const bool still = was_grounded && mover.move_input() == glm::vec3(0.0f) && mover.knock_back() == glm::vec3(0.0f);
  btCollisionObject* object = entry.bullet_object();
  MoverRest::Start rest_start{start,
                              mover.center,
                              mover.vertical_speed(),
                              gravity,
                              dt,
                              mover.step_offset,
                              mover.slope_limit,
                              entry.dims,
                              object,
                              entry.shape.get(),
                              to_glm(object->getWorldTransform().getOrigin())};
  std::vector<MoverRest::Near> around;
  if (still) {
    around = Surroundings::of(world, entry, start, fall + step);
    if (entry.rest && entry.rest->valid && entry.rest->start == rest_start && entry.rest->around == around) {
      // Still told to the broad phase as a full step tells it: a proxy left alone migrates to
      // its still set, which reorders the pairs the solver meets and so moves bodies resting
      // elsewhere by a hair.
      place(world, *object, rest_start.own_origin);
      return;
    }
  }
  if (entry.rest) entry.rest->valid = false;
  const glm::vec3 local_before = transform.local_position;

  Walls walls;
  std::optional<Landing> landing;
  if (was_grounded && step > 0.0f && glm::length(horizontal) > 0.0f) {
    landing = step_move(sweeper, start, horizontal, step, feet_below_centre, fall, walls);
  }
  if (!landing) {
    walls = Walls{};  // the lifted try was dropped, and the walls it met with it
    landing = plain_move(sweeper, start, horizontal, was_grounded ? step : 0.0f, fall, min_ground_normal, walls);
  }
  if (landing->grounded) vertical = 0.0f;
  const glm::vec3 position = sweeper.push_out(landing->position);

  transform.set_position(position - mover.center);
  mover.set_ground_state(landing->grounded, vertical);
  mover.set_knock_back(settled_knock_back(mover.knock_back(), walls, landing->grounded, dt));
  place(world, *object, position);

  const bool changed_nothing = transform.local_position == local_before && mover.grounded() &&
                               mover.vertical_speed() == 0.0f && mover.knock_back() == glm::vec3(0.0f) &&
                               to_glm(object->getWorldTransform().getOrigin()) == rest_start.own_origin;
  if (still && changed_nothing) {
    if (!entry.rest) entry.rest = std::make_unique<MoverRest>();
    entry.rest->valid = true;
    entry.rest->start = rest_start;
    entry.rest->around = std::move(around);
  }
}

}  // namespace hb::bullet
