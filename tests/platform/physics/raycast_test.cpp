// Ray casts: nearest hit, length, layers and mask, triggers, the ignore-ray layer, origins
// inside colliders, shapes and scale, and colliders leaving the world.
#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "tests/platform/physics/physics_fixture.h"

namespace hb::test {
namespace {

// Builds a small world per test, casts rays through Physics::raycast and checks the returned hit,
// which tests false on a miss and otherwise carries object, collider, point, normal, distance and
// layer. Rays mostly start at the origin and run along +z, so a unit box centred at z = 3 is
// expected at 2.5. Layer rules are table-driven by LayerCase, and random rays are compared with
// distances worked out in the test itself. Tests that move, turn or resize a collider already in
// the world run physics steps before casting again.
constexpr glm::vec3 kForward{0, 0, 1};

TEST(Raycast, NearestOfTwoWithPointNormalDistanceAndLayer) {
  PhysicsWorld w;
  // The farther box is created first, so returning the first collider made would fail. The two
  // layers differ as well, which shows that the reported layer belongs to the box that was hit.
  w.box("Far", {0, 0, 6}, glm::vec3(1), 10);
  w.box("Near", {0, 0, 3}, glm::vec3(1), 18);
  const auto hit = w.physics.raycast({0, 0, 0}, kForward, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Near");
  EXPECT_EQ(hit->collider, hit->object->get_component<Collider>());
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 2.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit->layer, 18);
}

TEST(Raycast, MaxLengthIsRespectedAndDirectionNeedNotBeUnit) {
  PhysicsWorld w;
  w.box("Wall", {0, 0, 3}, glm::vec3(1));
  // The near face is at 2.5, so a length of 2.4 stops just short of it and 2.6 just reaches it.
  EXPECT_FALSE(w.physics.raycast({0, 0, 0}, kForward, 2.4f));
  // The length limit and the reported distance are in world units, whatever the direction's
  // length: a tenfold direction must still report 2.5, not 0.25.
  const auto hit = w.physics.raycast({0, 0, 0}, kForward * 10.0f, 2.6f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  // A zero direction and a zero length are both valid calls that find nothing.
  EXPECT_FALSE(w.physics.raycast({0, 0, 0}, glm::vec3(0), 10));
  EXPECT_FALSE(w.physics.raycast({0, 0, 0}, kForward, 0));
}

// The room spans z -2..2 and the sphere also contains the origin, so both must be passed over, not
// just the first one found. The ray then reaches the wall at 4.5. Cast from z = 3, the origin is
// outside the room and its face at z = 2 counts again, 1 m away.
TEST(Raycast, SkipsEveryColliderThatHoldsTheOrigin) {
  PhysicsWorld w;
  w.box("Room", {0, 0, 0}, glm::vec3(4));                       // solid, around the origin
  w.sphere("Head", {0, 0.2f, 0}, 0.5f);                        // another one around it
  w.box("Wall", {0, 0, 5}, glm::vec3(1));
  const auto hit = w.physics.raycast({0, 0, 0}, kForward, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Wall");
  // From just outside the room the room itself is hit.
  const auto back = w.physics.raycast({0, 0, 3}, -kForward, 10);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->object->name(), "Room");
  EXPECT_NEAR(back->distance, 1.0f, 1e-3f);
}

// One row of the table. The name becomes the suffix of the generated test name, so gtest needs it
// unique and made of letters, digits and underscores only.
struct LayerCase {
  const char* name;
  int blocker_layer;
  bool blocker_trigger;
  std::uint32_t mask;
  const char* expected;  // nullptr: no hit
};

class RaycastLayers : public testing::TestWithParam<LayerCase> {};

TEST_P(RaycastLayers, BlockerInFrontOfAWall) {
  const LayerCase& c = GetParam();
  PhysicsWorld w;
  w.box("Blocker", {0, 0, 2}, glm::vec3(1), c.blocker_layer, c.blocker_trigger);
  // The wall stays on layer 10 in every row, so a mask must include bit 10 for a ray that passes
  // the blocker to end here.
  w.box("Wall", {0, 0, 5}, glm::vec3(1), 10);
  const auto hit = w.physics.raycast({0, 0, 0}, kForward, 10, c.mask);
  if (!c.expected) {
    EXPECT_FALSE(hit);
  } else {
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.expected);
  }
}

// Bit n of the mask admits layer n: 1u << 10 sees the wall but not a blocker on layer 18. Layer 2
// is the exception, passed over even when its bit is set. The shifts are unsigned so that bit 31
// is an ordinary mask bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastLayers,
    testing::Values(LayerCase{"trigger_on_other_layer_is_hit", 13, true, 0xffffffff, "Blocker"},
                    LayerCase{"ignore_ray_trigger_passes", 2, true, 0xffffffff, "Wall"},
                    LayerCase{"ignore_ray_solid_passes", 2, false, 0xffffffff, "Wall"},
                    LayerCase{"ignore_ray_passes_even_when_masked_in", 2, false, 1u << 2 | 1u << 10, "Wall"},
                    LayerCase{"mask_takes_wall_layer_only", 18, false, 1u << 10, "Wall"},
                    LayerCase{"mask_takes_blocker_layer_only", 18, false, 1u << 18, "Blocker"},
                    LayerCase{"empty_mask_hits_nothing", 18, false, 0, nullptr},
                    LayerCase{"layer_31_is_in_the_mask", 31, false, 1u << 31, "Blocker"}),
    [](const testing::TestParamInfo<LayerCase>& p) { return p.param.name; });

// Against an independent slab test over every box: catches a broad phase that drops
// candidates, a nearest-hit that is not the nearest, and length or inside handling.
TEST(Raycast, MatchesABruteForceReferenceOnRandomRays) {
  PhysicsWorld w;
  Random random(3);
  struct Aabb {
    glm::vec3 min, max;
  };
  std::vector<Aabb> boxes;
  for (int i = 0; i < 120; ++i) {
    const glm::vec3 size(random.range(0.2f, 3.0f), random.range(0.2f, 3.0f), random.range(0.2f, 3.0f));
    const glm::vec3 at(random.range(-10.0f, 10.0f), random.range(-3.0f, 3.0f), random.range(-10.0f, 10.0f));
    w.box("B" + std::to_string(i), at, size);
    boxes.push_back({at - size / 2.0f, at + size / 2.0f});
  }
  w.steps(3);
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    const glm::vec3 origin(random.range(-10.0f, 10.0f), random.range(-3.0f, 3.0f), random.range(-10.0f, 10.0f));
    // Unit length makes the slab parameters below distances in metres, directly comparable with
    // hit->distance.
    const glm::vec3 dir = glm::normalize(glm::vec3(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)));
    // Starts at the cast length, so it serves both as the nearest entry so far and, if still 8
    // after the loop, as the sign of a miss.
    float expected = 8.0f;
    for (const Aabb& b : boxes) {
      // Each axis gives the distances at which the ray crosses the box's two planes; a negative
      // direction component swaps them, hence the min and max. The ray is inside the box from the
      // latest entry to the earliest exit. With z planes at 2.5 and 3.5, a ray along +z from the
      // origin enters at 2.5 and leaves at 3.5.
      const glm::vec3 t0 = (b.min - origin) / dir;
      const glm::vec3 t1 = (b.max - origin) / dir;
      const glm::vec3 lo = glm::min(t0, t1);
      const glm::vec3 hi = glm::max(t0, t1);
      const float enter = std::max({lo.x, lo.y, lo.z});
      const float leave = std::min({hi.x, hi.y, hi.z});
      // A box around the origin has a negative entry, as does one behind it, so enter > 0 matches
      // the rule that colliders holding the origin are skipped. enter > leave means the ray misses
      // the box.
      if (enter > 0 && enter <= leave && enter < expected) expected = enter;
    }
    const auto hit = w.physics.raycast(origin, dir, 8.0f);
    if (expected >= 8.0f) {
      EXPECT_FALSE(hit) << "ray " << i << " hit at " << hit->distance;
    } else {
      ASSERT_TRUE(hit) << "ray " << i << " should hit at " << expected;
      EXPECT_NEAR(hit->distance, expected, 1e-3f) << "ray " << i;
      EXPECT_NEAR(glm::distance(hit->point, origin + dir * expected), 0.0f, 1e-3f);
      ++hits;
    }
  }
  EXPECT_GT(hits, 100);  // the sample is not all misses
}

// Covers object scale on a box, a sphere's near side at 5 - 1 = 4, and a capsule whose height
// includes its caps: 4 m around y = 1 gives -1..3. Round shapes get a looser tolerance than the
// box.
TEST(Raycast, ShapesAndScale) {
  PhysicsWorld w;
  Object& wide = w.box("Wide", {5, 0, 0}, glm::vec3(1));
  wide.transform().local_scale = {4, 1, 1};  // spans x 3..7
  w.sphere("Ball", {0, 0, 5}, 1.0f);
  Object& pole = w.world.create_object("Pole");
  pole.transform().local_position = {0, 0, -5};
  auto& capsule = pole.add_component<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 4.0f;
  capsule.center = {0, 1, 0};  // spans y -1..3

  auto x = w.physics.raycast({0, 0, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(x);
  EXPECT_NEAR(x->distance, 3.0f, 1e-3f);
  auto z = w.physics.raycast({0, 0, 0}, kForward, 10);
  ASSERT_TRUE(z);
  EXPECT_NEAR(z->distance, 4.0f, 1e-2f);
  // The capsule's top cap ends at y = 3: a ray at 2.9 hits it, one at 3.1 passes over.
  EXPECT_TRUE(w.physics.raycast({0, 2.9f, 0}, -kForward, 10));
  EXPECT_FALSE(w.physics.raycast({0, 3.1f, 0}, -kForward, 10));
  auto down = w.physics.raycast({0, 10, -5}, {0, -1, 0}, 20);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->point.y, 3.0f, 1e-2f);
}

// A collider's centre is in the object's own units: scaled with it, turned with it, once.
TEST(Raycast, AnOffsetCentreIsScaledOnce) {
  // The centre lands at 10 - 1 * 3 = 7, and half of the 3 m box puts the near face at 5.5. Scaling
  // the offset twice would move the centre to z = 1.
  PhysicsWorld w;
  Object& shelf = w.box("Shelf", {0, 0, 10}, glm::vec3(1));
  shelf.get_component<BoxCollider>()->center = {0, 0, -1};
  shelf.transform().local_scale = glm::vec3(3);  // the box spans z 5.5..8.5
  auto hit = w.physics.raycast({0, 0, 0}, kForward, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
  shelf.transform().set_local_euler_degrees({0, 180, 0});  // the centre turns to z 13: 11.5..14.5
  w.steps(1);
  hit = w.physics.raycast({0, 0, 0}, kForward, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 11.5f, 1e-3f);
}

TEST(Raycast, RotatedBox) {
  PhysicsWorld w;
  Object& plank = w.box("Plank", {0, 0, 5}, {4, 1, 0.2f});
  // Without the turn the near face would be at 4.9; with it the plank spans z 3..7.
  plank.transform().set_local_euler_degrees({0, 90, 0});  // the 4 m edge now runs along z
  const auto hit = w.physics.raycast({0, 0, 0}, kForward, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
}

TEST(Raycast, CollidersLeaveWithTheirObjectOrComponentAndFollowMoves) {
  PhysicsWorld w;
  Object& door = w.box("Door", {0, 0, 3}, glm::vec3(1));
  w.box("Wall", {0, 0, 8}, glm::vec3(1));
  // Names whatever the ray meets first. Switching the object or its collider off and on must show
  // in the next cast with no step between, while a changed position is checked only after a step.
  auto first = [&] {
    const auto hit = w.physics.raycast({0, 0, 0}, kForward, 20);
    return hit ? hit->object->name() : std::string("none");
  };
  EXPECT_EQ(first(), "Door");
  door.set_active(false);
  EXPECT_EQ(first(), "Wall");
  door.set_active(true);
  EXPECT_EQ(first(), "Door");
  door.get_component<BoxCollider>()->set_enabled(false);
  EXPECT_EQ(first(), "Wall");
  door.get_component<BoxCollider>()->set_enabled(true);
  EXPECT_EQ(first(), "Door");

  door.transform().local_position = {3, 0, 3};  // swung aside; seen after the next step
  w.steps(1);
  EXPECT_EQ(first(), "Wall");

  w.world.destroy(door);
  w.steps(1);
  EXPECT_EQ(first(), "Wall");
}

TEST(Raycast, SizeSetAfterAddingIsUsed) {
  PhysicsWorld w;
  Object& o = w.world.create_object("Late");
  auto& box = o.add_component<BoxCollider>();
  box.size = {1, 1, 6};  // before the first ray or step
  o.transform().local_position = {0, 0, 6};
  const auto hit = w.physics.raycast({0, 0, 0}, kForward, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
  box.size = {1, 1, 2};  // resized while in the world: seen within a few steps
  w.steps(10);
  const auto after = w.physics.raycast({0, 0, 0}, kForward, 20);
  ASSERT_TRUE(after);
  EXPECT_NEAR(after->distance, 5.0f, 1e-3f);
}

TEST(Raycast, CollidersEnabledBeforeTheServiceJoinIt) {
  // Uses a bare TestWorld because PhysicsWorld installs the service as it is constructed, which
  // would be too early here. Installing again must return the same service.
  TestWorld t;
  Object& o = t.world.create_object("Early");
  o.transform().local_position = {0, 0, 4};
  o.add_component<BoxCollider>();
  Physics& physics = install_physics(t.world);
  EXPECT_EQ(&physics, &install_physics(t.world));
  const auto hit = physics.raycast({0, 0, 0}, kForward, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &o);
}

TEST(Raycast, BadSizeIsClampedAndNamedInTheLog) {
  PhysicsWorld w;
  Object& o = w.box("Broken", {0, 0, 3}, {1, 1, -1});
  auto& sphere = o.add_component<SphereCollider>();
  sphere.radius = std::numeric_limits<float>::quiet_NaN();
  // Capture has to start before the step, whose log is expected to name the object and both bad
  // values: the box's z size as depth, and the sphere's radius.
  testing::internal::CaptureStderr();
  w.steps(1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"Broken\""), std::string::npos) << err;
  EXPECT_NE(err.find("depth"), std::string::npos) << err;
  EXPECT_NE(err.find("radius"), std::string::npos) << err;
  // A 1 mm thick box is still there.
  EXPECT_TRUE(w.physics.raycast({0, 0, 0}, kForward, 10));
}

}  // namespace
}  // namespace hb::test
