// Rigid bodies: gravity on and off, forces, the constraint bits, pose written back, moving a
// body by hand, kinematic bodies and bodies carried under a parent.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace hb::test {
namespace {

float angle_degrees(const glm::quat& q) { return glm::degrees(glm::angle(glm::normalize(q))); }

TEST(RigidBody, FallsUnderGravityAndWritesPoseAndVelocityBack) {
  PhysicsWorld w;
  RigidBody& ball = w.body("Ball", {0, 10, 0});
  w.steps(50);  // one second
  // Free fall: 4.9 m and 9.81 m/s, give or take the integrator's first step.
  EXPECT_NEAR(ball.transform().position().y, 10.0f - 4.9f, 0.15f);
  EXPECT_NEAR(ball.velocity.y, -9.81f, 0.05f);
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-4f);
}

// A scaled valuable whose box sits below its pivot (a necklace on its stand): it falls and
// lands like any body, and its pose written back does not creep by the offset each step.
TEST(RigidBody, ScaledWithAnOffsetCentreFallsAndRestsWhereItShould) {
  PhysicsWorld w;
  w.floor();
  RigidBody& necklace = w.body("Necklace", {0, 2, 0});
  necklace.get_component<BoxCollider>()->center = {0, -0.25f, 0};
  necklace.transform().local_scale = glm::vec3(2);  // a 2 m box whose centre is 0.5 m below the pivot
  w.steps(10);
  EXPECT_GT(necklace.transform().position().y, 1.5f) << "a fifth of a second falls 0.2 m, not more";
  w.steps(200);
  // Resting: the box's bottom on the floor, the pivot 1.5 m above it.
  EXPECT_NEAR(necklace.transform().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(necklace.transform().position().x, 0.0f, 0.01f);
}

TEST(RigidBody, GravityOffStaysAndCanBeSwitchedOnLater) {
  PhysicsWorld w;
  RigidBody& ball = w.body("Ball", {0, 10, 0});
  ball.use_gravity = false;
  w.steps(50);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 10.0f);
  ball.use_gravity = true;
  w.steps(25);
  EXPECT_LT(ball.transform().position().y, 9.0f);
}

TEST(RigidBody, LandsAndRestsOnTheFloor) {
  PhysicsWorld w;
  w.floor();
  RigidBody& crate = w.body("Crate", {0, 3, 0});
  w.steps(200);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(crate.velocity), 0.0f, 0.05f);
}

TEST(RigidBody, ForceActsOverOneStep) {
  PhysicsWorld w;
  RigidBody& puck = w.body("Puck", {0, 0, 0});
  puck.use_gravity = false;
  puck.mass = 2.0f;
  puck.add_force({0, 0, 100});  // 100 N on 2 kg for 0.02 s: 1 m/s
  w.steps(1);
  EXPECT_NEAR(puck.velocity.z, 1.0f, 1e-3f);
  w.steps(50);
  EXPECT_NEAR(puck.velocity.z, 1.0f, 1e-3f);  // no drag, no further push
  EXPECT_NEAR(puck.transform().position().z, 1.02f, 0.03f);
}

TEST(RigidBody, VelocitySetByHandIsTaken) {
  PhysicsWorld w;
  RigidBody& puck = w.body("Puck", {0, 0, 0});
  puck.use_gravity = false;
  puck.velocity = {3, 0, 0};
  w.steps(50);
  EXPECT_NEAR(puck.transform().position().x, 3.0f, 0.05f);
}

struct ConstraintCase {
  const char* name;
  int constraints;
  bool gravity;
  glm::vec3 force;  // applied every step for half a second
  bool off_centre;  // at a corner instead of the centre
  glm::bvec3 moves;
  bool turns;
};

class RigidBodyConstraints : public testing::TestWithParam<ConstraintCase> {};

TEST_P(RigidBodyConstraints, FreezeWhatTheBitsSay) {
  const ConstraintCase& c = GetParam();
  PhysicsWorld w;
  RigidBody& body = w.body("Body", {0, 5, 0});
  body.constraints = c.constraints;
  body.use_gravity = c.gravity;
  for (int i = 0; i < 25; ++i) {
    if (c.off_centre) {
      body.add_force_at_position(c.force, body.transform().position() + glm::vec3(0.5f, 0.5f, 0));
    } else {
      body.add_force(c.force);
    }
    w.steps(1);
  }
  const glm::vec3 moved = body.transform().position() - glm::vec3(0, 5, 0);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(std::abs(moved[axis]) > 0.05f, c.moves[axis]) << "axis " << axis << " moved " << moved[axis];
  }
  EXPECT_EQ(angle_degrees(body.transform().rotation()) > 1.0f, c.turns);
}

constexpr glm::vec3 kPushZ{0, 0, 20};

INSTANTIATE_TEST_SUITE_P(
    Cases, RigidBodyConstraints,
    testing::Values(
        ConstraintCase{"free_falls", 0, true, {}, false, {false, true, false}, false},
        ConstraintCase{"position_y_frozen_does_not_fall", 4, true, {}, false, {false, false, false}, false},
        ConstraintCase{"position_y_frozen_still_slides", 4, true, kPushZ, false, {false, false, true}, false},
        ConstraintCase{"all_position_frozen_ignores_force", 14, true, {20, 20, 20}, false, {false, false, false}, false},
        ConstraintCase{"x_frozen_blocks_x_only", 2, false, {20, 0, 20}, false, {false, false, true}, false},
        ConstraintCase{"z_frozen_blocks_z_only", 8, false, {20, 0, 20}, false, {true, false, false}, false},
        ConstraintCase{"off_centre_push_turns_a_free_body", 0, false, kPushZ, true, {false, false, true}, true},
        ConstraintCase{"rotation_frozen_does_not_turn", 112, false, kPushZ, true, {false, false, true}, false},
        ConstraintCase{"rotation_y_frozen_still_turns_about_x", 32, false, kPushZ, true, {false, false, true}, true},
        ConstraintCase{"position_and_rotation_frozen", 126, true, kPushZ, true, {false, false, false}, false}),
    [](const testing::TestParamInfo<ConstraintCase>& p) { return p.param.name; });

TEST(RigidBody, FreezingStopsMotionAtOnceAndClearingReleasesIt) {
  PhysicsWorld w;
  RigidBody& body = w.body("Body", {0, 10, 0});
  w.steps(10);
  body.constraints = kFreezePositionY;  // the walking animal stopped beside the player
  w.steps(1);
  const float held = body.transform().position().y;
  w.steps(20);
  EXPECT_FLOAT_EQ(body.transform().position().y, held);
  body.constraints = 0;
  w.steps(20);
  EXPECT_LT(body.transform().position().y, held - 0.3f);
}

TEST(RigidBody, MovingTheTransformTeleportsTheBody) {
  PhysicsWorld w;
  RigidBody& body = w.body("Body", {0, 0, 0});
  body.constraints = kFreezePositionY;
  w.steps(2);
  body.transform().local_position = {4, 0, 2};  // the animal's waypoint walk
  w.steps(2);
  EXPECT_NEAR(body.transform().position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(body.transform().position().z, 2.0f, 1e-4f);
}

TEST(RigidBody, KinematicFollowsItsTransformAndPushesBodies) {
  PhysicsWorld w;
  w.floor();
  RigidBody& pusher = w.body("Pusher", {0, 0.5f, -2});
  pusher.is_kinematic = true;
  RigidBody& crate = w.body("Crate", {0, 0.5f, 0});
  w.steps(20);
  EXPECT_FLOAT_EQ(pusher.transform().position().y, 0.5f);  // no gravity on a kinematic body
  for (int i = 0; i < 50; ++i) {
    pusher.transform().local_position.z += 0.04f;
    w.steps(1);
  }
  EXPECT_GT(crate.transform().position().z, 0.5f);
}

TEST(RigidBody, ChildOfAPlainObjectIsCarriedThenThrownWhenDetached) {
  // A valuable carried under the camera: position frozen, no gravity, child of the camera.
  PhysicsWorld w;
  Object& camera = w.world.create_object("MainCamera");
  camera.transform().local_position = {0, 1.6f, 0};
  RigidBody& banana = w.body("Banana", {3, 0.2f, 0}, glm::vec3(0.2f));
  w.steps(2);
  banana.constraints = kFreezePosition;
  banana.use_gravity = false;
  banana.object().set_parent(&camera);
  banana.transform().local_position = {0, 0, 0.5f};
  for (int i = 0; i < 50; ++i) {
    camera.transform().local_position.x += 0.05f;
    camera.transform().set_local_euler_degrees({0, i * 2.0f, 0});
    w.steps(1);
    ASSERT_NEAR(glm::distance(banana.transform().position(), camera.transform().transform_point({0, 0, 0.5f})), 0.0f,
                1e-4f);
  }
  // Thrown: constraints cleared, pushed forward, gravity on, detached.
  const glm::vec3 forward = camera.transform().forward();
  const glm::vec3 start = banana.transform().position();
  banana.constraints = 0;
  banana.add_force(forward * 500.0f);  // 10 m/s on its 1 kg
  banana.use_gravity = true;
  banana.object().set_parent(nullptr);
  w.steps(10);
  const glm::vec3 moved = banana.transform().position() - start;
  EXPECT_GT(glm::dot(moved, forward), 0.5f);
  EXPECT_LT(moved.y, 0.0f);
}

TEST(RigidBody, ChildOfABodyStaysDynamic) {
  PhysicsWorld w;
  RigidBody& parent = w.body("Cart", {0, 10, 0});
  parent.use_gravity = false;
  RigidBody& child = w.body("Load", {5, 10, 0});
  child.object().set_parent(&parent.object());
  w.steps(25);
  EXPECT_LT(child.transform().position().y, 9.0f);
}

TEST(RigidBody, WithoutAColliderItStillFalls) {
  PhysicsWorld w;
  Object& o = w.world.create_object("Ghost");
  o.transform().local_position = {0, 5, 0};
  RigidBody& body = o.add_component<RigidBody>();
  w.steps(25);
  EXPECT_LT(body.transform().position().y, 4.0f);
  EXPECT_FALSE(w.physics.raycast({0, 10, 0}, {0, -1, 0}, 20));  // and is nothing to a ray
}

TEST(RigidBody, RemovedBodyLeavesAStaticCollider) {
  PhysicsWorld w;
  RigidBody& body = w.body("Crate", {0, 5, 0});
  w.steps(5);
  const float y = body.transform().position().y;
  body.set_enabled(false);
  w.steps(25);
  EXPECT_FLOAT_EQ(body.transform().position().y, y);
  const auto hit = w.physics.raycast({0, 20, 0}, {0, -1, 0}, 30);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &body.object());
}

TEST(RigidBody, BodyRestingOnARemovedFloorFallsAgain) {
  PhysicsWorld w;
  Object& floor = w.floor();
  RigidBody& crate = w.body("Crate", {0, 0.5f, 0});
  w.steps(200);  // long enough for Bullet to put it to sleep
  floor.set_active(false);
  w.steps(25);
  EXPECT_LT(crate.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace hb::test

namespace hb::test {
namespace {

// A leaning pile: three boxes dropped askew onto each other and the floor, whose settling
// depends on the order the solver meets their contacts.
std::vector<glm::vec3> settle_pile(bool reverse_addresses) {
  PhysicsWorld w;
  w.floor();
  std::vector<Object*> boxes;
  void* hole = nullptr;
  for (int i = 0; i < 3; ++i) {
    // With reverse_addresses each box takes the block freed just before it, below the last.
    if (reverse_addresses && i == 0) hole = ::operator new(sizeof(Object));
    if (reverse_addresses && i > 0) {
      ::operator delete(hole);
      hole = ::operator new(sizeof(Object));
    }
    const float f = static_cast<float>(i);
    RigidBody& body = w.body("Box" + std::to_string(i), {0.3f * f, 0.6f + 1.05f * f, 0.2f * f});
    body.object().transform().set_local_euler_degrees({7.0f * f, 11.0f * f, 5.0f});
    boxes.push_back(&body.object());
  }
  ::operator delete(hole);
  w.steps(90);
  std::vector<glm::vec3> where;
  for (Object* o : boxes) where.push_back(o->transform().local_position);
  return where;
}

TEST(RigidBody, SettlingDoesNotDependOnWhereTheHeapPutTheObjects) {
  const std::vector<glm::vec3> first = settle_pile(false);
  const std::vector<glm::vec3> second = settle_pile(true);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // To the bit: a scenario run repeats exactly or not at all.
    EXPECT_EQ(first[i], second[i]) << "box " << i;
  }
}

}  // namespace
}  // namespace hb::test
