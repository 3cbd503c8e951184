// Physics costs: closest-hit rays through our seam against raw Bullet on the same world and
// against a brute-force loop over the boxes, and one physics step of a furnished house with
// triggers, moving bodies and their events. Targets: ours within 10% of raw Bullet; a step
// at most 50 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/backend/bullet/bullet_convert.h"
#include "platform/backend/bullet/bullet_physics.h"
#include "platform/backend/headless/memory_prefs.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace hb {
namespace {

constexpr int kStaticBoxes = 500;
constexpr int kTriggers = 20;
constexpr int kMovingBodies = 10;
constexpr float kRayLength = 8.0f;
constexpr float kHalfArea = 25.0f;  // a 50 m square: a house and its garden

struct Box {
  glm::vec3 min;
  glm::vec3 max;
};

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

// Counts events so the handlers cost what a real one costs at least.
struct EventCounter : Component {
  int count = 0;
  void on_trigger_enter(Collider&) override { ++count; }
  void on_trigger_exit(Collider&) override { ++count; }
  void on_collision_enter(const Contact&) override { ++count; }
};

// A floor and 499 pieces of furniture and wall, fixed by seed so every run sees one house.
struct House {
  MemoryPrefs prefs;
  World world{prefs};
  Physics& physics = install_physics(world);
  bullet::BulletPhysics& bullet = dynamic_cast<bullet::BulletPhysics&>(physics);
  std::vector<Box> boxes;
  std::vector<Ray> rays;

  House() {
    Random random(7);
    add_box("Floor", {0, -0.5f, 0}, {2 * kHalfArea, 1, 2 * kHalfArea});
    for (int i = 1; i < kStaticBoxes; ++i) {
      const glm::vec3 size(random.range(0.3f, 2.5f), random.range(0.3f, 2.5f), random.range(0.3f, 2.5f));
      const glm::vec3 at(random.range(-kHalfArea, kHalfArea), size.y / 2, random.range(-kHalfArea, kHalfArea));
      add_box("Box" + std::to_string(i), at, size);
    }
    for (int i = 0; i < 4096; ++i) {
      const float yaw = random.range(0.0f, 6.2831853f);
      const float pitch = random.range(-0.3f, 0.3f);
      rays.push_back(Ray{{random.range(-kHalfArea, kHalfArea), random.range(0.2f, 2.0f), random.range(-kHalfArea, kHalfArea)},
                         glm::normalize(glm::vec3(std::sin(yaw), pitch, std::cos(yaw)))});
    }
    // A few steps, as the game runs before its first probe: Bullet files the still boxes
    // into its static tree then.
    for (int i = 0; i < 10; ++i) physics.physics_step(world, 0.02f);
  }

  void add_box(const std::string& name, glm::vec3 at, glm::vec3 size) {
    Object& o = world.create_object(name);
    o.transform().local_position = at;
    o.add_component<BoxCollider>().size = size;
    boxes.push_back(Box{at - size / 2.0f, at + size / 2.0f});
  }
};

// ---------------------------------------------------------------- rays

void BM_RayOurs(benchmark::State& state) {
  House house;
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& r = house.rays[i++ & 4095];
    auto hit = house.physics.raycast(r.origin, r.direction, kRayLength);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayOurs);

void BM_RayRawBullet(benchmark::State& state) {
  House house;
  const btCollisionWorld& world = house.bullet.bullet_world();
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& r = house.rays[i++ & 4095];
    const btVector3 from = bullet::to_bt(r.origin);
    const btVector3 to = bullet::to_bt(r.origin + r.direction * kRayLength);
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    world.rayTest(from, to, callback);
    hits += callback.hasHit();
    benchmark::DoNotOptimize(callback.m_hitPointWorld);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayRawBullet);

// Slab test against every box: what the seam would cost without a broad phase.
void BM_RayBruteForce(benchmark::State& state) {
  House house;
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& r = house.rays[i++ & 4095];
    const glm::vec3 inv = 1.0f / r.direction;
    float nearest = kRayLength;
    bool hit = false;
    for (const Box& b : house.boxes) {
      const glm::vec3 t0 = (b.min - r.origin) * inv;
      const glm::vec3 t1 = (b.max - r.origin) * inv;
      const glm::vec3 lo = glm::min(t0, t1);
      const glm::vec3 hi = glm::max(t0, t1);
      const float enter = std::max(std::max(lo.x, lo.y), lo.z);
      const float leave = std::min(std::min(hi.x, hi.y), hi.z);
      if (enter > 0.0f && enter <= leave && enter < nearest) {  // an origin inside is skipped
        nearest = enter;
        hit = true;
      }
    }
    hits += hit;
    benchmark::DoNotOptimize(nearest);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayBruteForce);

// ---------------------------------------------------------------- the step

// The house plus 20 trigger volumes on a 10 m circle and 10 bodies going round it: five
// kinematic ones moved by their transforms (the neighbour, vehicles) and five simulated
// ones steered by velocity. Each lap takes them through every trigger.
struct BusyHouse : House {
  std::vector<RigidBody*> movers;
  std::vector<EventCounter*> counters;
  float angle = 0.0f;

  BusyHouse() {
    for (int i = 0; i < kTriggers; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kTriggers;
      Object& o = world.create_object("Trigger" + std::to_string(i));
      o.transform().local_position = {10 * std::cos(a), 1, 10 * std::sin(a)};
      auto& c = o.add_component<BoxCollider>();
      c.size = {1.5f, 2, 1.5f};
      c.is_trigger = true;
      counters.push_back(&o.add_component<EventCounter>());
    }
    for (int i = 0; i < kMovingBodies; ++i) {
      Object& o = world.create_object("Mover" + std::to_string(i));
      o.add_component<SphereCollider>().radius = 0.3f;
      auto& body = o.add_component<RigidBody>();
      body.is_kinematic = i < kMovingBodies / 2;
      body.use_gravity = false;
      o.transform().local_position = place(i, 0.0f);
      movers.push_back(&body);
    }
    flush_and_settle();
  }

  glm::vec3 place(int i, float at) const {
    const float a = at + 6.2831853f * static_cast<float>(i) / kMovingBodies;
    return {10 * std::cos(a), 1.2f, 10 * std::sin(a)};
  }

  void flush_and_settle() {
    for (int i = 0; i < 5; ++i) advance(0.02f);
  }

  // What the game's movers do between steps, then the step itself.
  void advance(float dt) {
    angle += 0.5f * dt;  // 5 m/s on the circle
    for (int i = 0; i < kMovingBodies; ++i) {
      RigidBody& body = *movers[i];
      if (body.is_kinematic) {
        body.transform().local_position = place(i, angle);
      } else {
        const glm::vec3 towards = place(i, angle) - body.transform().position();
        body.velocity = towards / dt;
      }
    }
    physics.physics_step(world, dt);
  }

  int events() const {
    int n = 0;
    for (const EventCounter* c : counters) n += c->count;
    return n;
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  BusyHouse house;
  const int before = house.events();
  for (auto _ : state) house.advance(0.02f);
  state.counters["events_per_step"] =
      static_cast<double>(house.events() - before) / static_cast<double>(state.iterations());
  state.counters["colliders"] = static_cast<double>(house.bullet.collider_count());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same step with the player walking through the furniture.
void BM_PhysicsStepWithPlayer(benchmark::State& state) {
  BusyHouse house;
  Object& player = house.world.create_object("Player");
  player.transform().local_position = {0, 1.05f, 0};
  auto& mover = player.add_component<CharacterMover>();
  house.flush_and_settle();
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    mover.set_move_input({3 * std::cos(t), 0, 3 * std::sin(t)});
    mover.expire_input();  // the frame's start, which the world would run
    house.advance(0.02f);
  }
}
BENCHMARK(BM_PhysicsStepWithPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
