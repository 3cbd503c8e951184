// The character mover: falling and landing, walking at the joystick's speed, the input's
// expiry, sliding along walls, doors that block until they go, steps, and what it ignores.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace hb::test {
namespace {

// Where the mover's feet are: its capsule ends 1 m below the object's origin.
glm::vec3 feet(const CharacterMover& m) { return m.transform().position() - glm::vec3(0, 1, 0); }

TEST(CharacterMover, FallsAndLands) {
  PhysicsWorld w;
  w.floor();
  CharacterMover& m = w.player({0, 3, 0});
  w.steps(5);
  EXPECT_FALSE(m.grounded());
  EXPECT_LT(m.vertical_speed(), 0.0f);
  EXPECT_LT(feet(m).y, 3.0f);
  w.steps(60);
  EXPECT_TRUE(m.grounded());
  EXPECT_FLOAT_EQ(m.vertical_speed(), 0.0f);
  EXPECT_NEAR(feet(m).y, 0.0f, 0.02f);
  w.steps(50);  // and stays put
  EXPECT_NEAR(feet(m).y, 0.0f, 0.02f);
  EXPECT_TRUE(m.grounded());
}

TEST(CharacterMover, WalksAndRunsAtTheGivenSpeed) {
  for (const float speed : {2.0f, 3.0f}) {
    PhysicsWorld w;
    w.floor();
    CharacterMover& m = w.player({0, 0, 0});
    w.steps(5);
    w.walk(m, {0, 0, speed}, 50);
    EXPECT_NEAR(feet(m).z, speed, 0.05f) << speed;
    EXPECT_NEAR(feet(m).y, 0.0f, 0.02f);
    EXPECT_TRUE(m.grounded());
  }
}

TEST(CharacterMover, InputNotRenewedStopsTheMover) {
  PhysicsWorld w;
  w.floor();
  CharacterMover& m = w.player({0, 0, 0});
  w.steps(5);
  m.set_move_input({0, 0, 2});
  w.steps(50);
  // It drove the next frame's step only: 0.04 m, not a metre.
  EXPECT_NEAR(feet(m).z, 0.04f, 0.01f);
  EXPECT_EQ(m.move_input(), glm::vec3(0.0f));
}

TEST(CharacterMover, DoesNotMoveWhilePaused) {
  PhysicsWorld w;
  w.floor();
  CharacterMover& m = w.player({0, 0, 0});
  w.steps(5);
  w.world.set_time_scale(0);
  w.walk(m, {0, 0, 2}, 30);
  EXPECT_NEAR(feet(m).z, 0.0f, 1e-4f);
}

TEST(CharacterMover, SlidesAlongAWall) {
  PhysicsWorld w;
  w.floor();
  w.box("Wall", {1.6f, 1.5f, 0}, {0.2f, 3, 40});  // inner face at x = 1.5
  CharacterMover& m = w.player({0, 0, 0});
  w.steps(5);
  w.walk(m, {2, 0, 2}, 50);  // diagonally into the wall
  EXPECT_NEAR(feet(m).x, 1.0f, 0.03f);   // radius 0.5 off the wall
  EXPECT_GT(feet(m).z, 1.8f);            // and it kept going along it
  EXPECT_TRUE(m.grounded());
}

TEST(CharacterMover, ClosedDoorBlocksUntilItIsGone) {
  PhysicsWorld w;
  w.floor();
  Object& door = w.box("Door", {0, 1.5f, 2}, {2, 3, 0.2f});  // face at z = 1.9
  CharacterMover& m = w.player({0, 0, 0});
  w.steps(5);
  w.walk(m, {0, 0, 2}, 75);
  EXPECT_NEAR(feet(m).z, 1.4f, 0.03f);
  door.set_active(false);
  w.walk(m, {0, 0, 2}, 50);
  EXPECT_GT(feet(m).z, 3.0f);

  // Disabling just the collider opens the way too.
  PhysicsWorld v;
  v.floor();
  Object& gate = v.box("Gate", {0, 1.5f, 2}, {2, 3, 0.2f});
  CharacterMover& n = v.player({0, 0, 0});
  v.walk(n, {0, 0, 2}, 75);
  EXPECT_LT(feet(n).z, 1.5f);
  gate.get_component<BoxCollider>()->set_enabled(false);
  v.walk(n, {0, 0, 2}, 50);
  EXPECT_GT(feet(n).z, 3.0f);
}

struct StepCase {
  const char* name;
  float height;
  bool climbs;
};

class CharacterMoverSteps : public testing::TestWithParam<StepCase> {};

TEST_P(CharacterMoverSteps, ClimbsOnlyWhatStepOffsetAllows) {
  const StepCase& c = GetParam();
  PhysicsWorld w;
  w.floor();
  w.box("Step", {0, c.height / 2, 5}, {4, c.height, 6});  // front face at z = 2
  CharacterMover& m = w.player({0, 0, 0});
  w.steps(5);
  w.walk(m, {0, 0, 2}, 100);
  w.steps(10);  // let go and settle
  if (c.climbs) {
    EXPECT_NEAR(feet(m).z, 4.0f, 0.1f);
    EXPECT_NEAR(feet(m).y, c.height, 0.02f);
  } else {
    EXPECT_LT(feet(m).z, 1.6f);  // the round bottom may lean on the edge a little
    EXPECT_NEAR(feet(m).y, 0.0f, 0.02f);
  }
  EXPECT_TRUE(m.grounded());
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterMoverSteps,
                         testing::Values(StepCase{"low_step_0_2", 0.2f, true}, StepCase{"at_offset_0_28", 0.28f, true},
                                         StepCase{"too_high_0_6", 0.6f, false},
                                         StepCase{"just_over_0_35", 0.35f, false}),
                         [](const testing::TestParamInfo<StepCase>& p) { return p.param.name; });

TEST(CharacterMover, WalksOffALedgeAndFalls) {
  PhysicsWorld w;
  w.box("Ledge", {0, 1.5f, 0}, {4, 1, 4});  // top at y = 2, edge at z = 2
  w.floor();
  CharacterMover& m = w.player({0, 2, 0});
  w.steps(5);
  w.walk(m, {0, 0, 2}, 75);
  EXPECT_GT(feet(m).z, 2.9f);
  w.steps(60);
  EXPECT_NEAR(feet(m).y, 0.0f, 0.02f);
  EXPECT_TRUE(m.grounded());
}

TEST(CharacterMover, WalksDownStairsWithoutLeavingTheGround) {
  PhysicsWorld w;
  w.floor();
  for (int i = 0; i < 4; ++i) {
    const float top = 0.8f - 0.2f * i;  // treads 1 m deep, 0.2 m apart
    w.box("Tread" + std::to_string(i), {0, top / 2, 0.5f + i}, {4, top, 1});
  }
  CharacterMover& m = w.player({0, 0.8f, 0.5f});
  w.steps(5);
  for (int i = 0; i < 100; ++i) {
    m.set_move_input({0, 0, 2});
    w.steps(1);
    ASSERT_TRUE(m.grounded()) << "step " << i << " at z " << feet(m).z;
  }
  EXPECT_NEAR(feet(m).y, 0.0f, 0.02f);
}

TEST(CharacterMover, PushedOutByADoorThatClosesIntoIt) {
  PhysicsWorld w;
  w.floor();
  CharacterMover& m = w.player({0, 0, 0});
  w.steps(5);
  Object& leaf = w.box("Leaf", {3, 1.5f, 0}, {2, 3, 0.2f});
  w.steps(1);
  leaf.transform().local_position.x = 0.5f;  // swung shut into the capsule's side
  w.steps(3);
  EXPECT_GT(std::abs(feet(m).z), 0.55f);  // out past the leaf's half thickness plus radius
}

// A mover left standing skips its sweeps while nothing around it changes; every way the
// ground can change under a still player must still reach it. Each case lets him stand long
// enough to be at rest, changes his floor, and gives him a second to follow.
struct StillCase {
  const char* name;
  void (*change)(Object& floor, Object& holder);
  float feet_y;  // where he ends up; below kFell means he fell through
};

constexpr float kFell = -2.0f;

class CharacterMoverStill : public testing::TestWithParam<StillCase> {};

TEST_P(CharacterMoverStill, FollowsWhatChangesUnderHim) {
  const StillCase& c = GetParam();
  PhysicsWorld w;
  Object& holder = w.world.create_object("Holder");
  Object& floor = w.box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  floor.set_parent(&holder, true);
  CharacterMover& m = w.player({0, 0, 0});
  w.steps(30);
  ASSERT_TRUE(m.grounded());
  const float rest_y = feet(m).y;
  w.steps(30);
  ASSERT_EQ(feet(m).y, rest_y);  // at rest: the steps from here change nothing
  c.change(floor, holder);
  w.steps(60);
  if (c.feet_y <= kFell) {
    EXPECT_LT(feet(m).y, kFell);  // (on a falling body he may stand on it all the way)
  } else {
    EXPECT_NEAR(feet(m).y, c.feet_y, 0.02f);
    EXPECT_TRUE(m.grounded());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterMoverStill,
    testing::Values(
        StillCase{"floor_removed", [](Object& floor, Object&) { floor.set_active(false); }, kFell},
        StillCase{"collider_disabled",
                  [](Object& floor, Object&) { floor.get_component<BoxCollider>()->set_enabled(false); }, kFell},
        StillCase{"lowered_by_script", [](Object& floor, Object&) { floor.transform().local_position.y -= 0.5f; },
                  -0.5f},
        StillCase{"parent_lowered", [](Object&, Object& holder) { holder.transform().local_position.y = -0.5f; },
                  -0.5f},
        StillCase{"slid_away", [](Object& floor, Object&) { floor.transform().local_position.x = 25.0f; }, kFell},
        StillCase{"turned_into_a_trigger",
                  [](Object& floor, Object&) { floor.get_component<BoxCollider>()->is_trigger = true; }, kFell},
        StillCase{"shape_moved_off", [](Object& floor, Object&) { floor.get_component<BoxCollider>()->center.x = 25.0f; },
                  kFell},
        StillCase{"made_a_falling_body",
                  [](Object& floor, Object&) {
                    floor.set_parent(nullptr, true);  // a body under a parent rides it instead
                    floor.add_component<RigidBody>();
                  },
                  kFell}),
    [](const testing::TestParamInfo<StillCase>& p) { return p.param.name; });

TEST(CharacterMover, StillPlayerLiftedByAKinematicPlatform) {
  PhysicsWorld w;
  Object& lift = w.box("Lift", {0, 0.05f, 0}, {3, 0.1f, 3});  // top at 0.1
  lift.add_component<RigidBody>().is_kinematic = true;
  CharacterMover& m = w.player({0, 0.1f, 0});
  w.steps(60);
  ASSERT_NEAR(feet(m).y, 0.1f, 0.02f);
  for (int i = 0; i < 50; ++i) {  // lowered 4 mm a step: he rides it down
    lift.transform().local_position.y -= 0.004f;
    w.steps(1);
  }
  EXPECT_NEAR(feet(m).y, -0.1f, 0.02f);
  EXPECT_TRUE(m.grounded());
}

TEST(CharacterMover, IsSeenByRaysExceptFromInside) {
  PhysicsWorld w;
  w.floor();
  CharacterMover& m = w.player({0, 0, 0});
  w.box("Wall", {0, 1.5f, 5}, {4, 3, 1});
  w.steps(2);
  const auto seen = w.physics.raycast({0, 1, -5}, {0, 0, 1}, 10);  // the neighbour's sight
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->object, &m.object());
  EXPECT_TRUE(seen->object->compare_tag("Player"));
  EXPECT_EQ(seen->collider, &m);
  const auto probe = w.physics.raycast({0, 1.6f, 0}, {0, 0, 1}, 8);  // from the camera
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->object->name(), "Wall");
}

TEST(CharacterMover, WhatItCarriesDoesNotBlockIt) {
  PhysicsWorld w;
  w.floor();
  CharacterMover& m = w.player({0, 0, 0});
  Object& camera = w.world.create_object("MainCamera", &m.object());
  camera.transform().local_position = {0, 0.6f, 0};
  Object& carried = w.world.create_object("Dynamite", &camera);
  carried.transform().local_position = {0, 0, 0.5f};
  carried.add_component<BoxCollider>().size = glm::vec3(0.4f);
  carried.add_component<RigidBody>().constraints = kFreezePosition;
  w.steps(5);
  w.walk(m, {0, 0, 2}, 50);
  EXPECT_NEAR(feet(m).z, 2.0f, 0.05f);
  EXPECT_NEAR(carried.transform().position().z, 2.5f, 0.05f);
}

TEST(CharacterMover, BlockedByADynamicBodyTooTallToStepOver) {
  PhysicsWorld w;
  w.floor();
  RigidBody& crate = w.body("Crate", {0, 0.75f, 3}, {2, 1.5f, 2});
  crate.mass = 500;
  CharacterMover& m = w.player({0, 0, 0});
  w.steps(20);
  w.walk(m, {0, 0, 2}, 100);
  EXPECT_LT(feet(m).z, 2.0f);
}

}  // namespace
}  // namespace hb::test
