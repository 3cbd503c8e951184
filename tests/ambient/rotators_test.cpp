// The rotators and the tilt limiter: a limited turn towards a point, spins about own and
// world axes, the glint's roll, and the upright keeper's reading of angles past 180.
#include <cmath>

#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "ambient/move_and_rotate.h"
#include "ambient/rotate_to_target.h"
#include "ambient/shine_rotation.h"
#include "ambient/static_z_rot.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

constexpr float kDt = 0.125f;

void expect_vec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(RotateTowards, TurnsByAtMostTheStepAndKeepsTheLength) {
  const glm::vec3 turned = rotate_towards({0, 0, 2}, {5, 0, 0}, glm::radians(30.0f));
  EXPECT_NEAR(glm::length(turned), 2.0f, 1e-5f);
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(glm::normalize(turned), glm::vec3(0, 0, 1)))), 30.0f, 1e-3f);
  EXPECT_GT(turned.x, 0.0f) << "towards the target's side";
  expect_vec(rotate_towards({0, 0, 2}, {5, 0, 0}, 3.0f), {2, 0, 0});
  const glm::vec3 behind = rotate_towards({0, 0, 1}, {0, 0, -1}, glm::radians(90.0f));
  EXPECT_NEAR(behind.y, 0.0f, 1e-5f) << "straight away it turns level";
  EXPECT_NEAR(std::abs(behind.x), 1.0f, 1e-5f);
  expect_vec(rotate_towards({0, 0, 1}, {0, 0, 0}, 1.0f), {0, 0, 1});
}

TEST(Rotate_ToTarget, FacesThePointAtItsTurningSpeed) {
  test::TestWorld w;
  auto& turret = w.world.create_object("Turret").add_component<Rotate_ToTarget>();
  turret.target = {10, 0, 0};
  turret.speed = glm::radians(90.0f);  // a quarter turn a second
  w.frames(4, kDt);
  const glm::vec3 f = turret.transform().forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 45.0f, 0.1f);
  w.frames(8, kDt);
  expect_vec(turret.transform().forward(), {1, 0, 0});
}

TEST(MoveAndRotate, SpinsAboutOwnAxesOrWorldAxes) {
  test::TestWorld w;
  Object& o = w.world.create_object("Fan");
  auto& spin = o.add_component<MoveAndRotate>();
  spin.rotate = true;
  spin.rotation_Axis = {0, 1, 0};
  spin.rotation_Speed = 90.0f;
  spin.Word_Space = true;
  w.frames(8, kDt);  // a quarter turn about the world's up
  expect_vec(o.transform().forward(), {1, 0, 0});

  // Tipped forward, the two differ: its own up stays put under a spin about its own axes,
  // while a spin about the world's up swings that up round the world's.
  o.transform().set_local_euler_degrees({60, 0, 0});
  const glm::vec3 up = o.transform().up();
  const glm::vec3 forward = o.transform().forward();
  spin.Word_Space = false;
  spin.Self_Space = true;
  w.frames(8, kDt);
  expect_vec(o.transform().up(), up, 1e-3f);
  EXPECT_NEAR(glm::dot(o.transform().forward(), forward), 0.0f, 1e-3f);

  o.transform().set_local_euler_degrees({60, 0, 0});
  spin.Word_Space = true;
  spin.Self_Space = false;
  w.frames(8, kDt);
  expect_vec(o.transform().up(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * up, 1e-3f);

  spin.rotate = false;
  const glm::quat still = o.transform().rotation();
  w.frames(4, kDt);
  EXPECT_EQ(o.transform().rotation(), still) << "rotate off: nothing";
}

TEST(ShineRotation, RollsAboutItsOwnForward) {
  test::TestWorld w;
  Object& o = w.world.create_object("Glint");
  o.transform().set_local_euler_degrees({0, 90, 0});
  auto& shine = o.add_component<ShineRotation>();
  shine.speed = 45.0f;
  w.frames(16, kDt);  // two seconds: a quarter roll
  expect_vec(o.transform().forward(), {1, 0, 0});
  EXPECT_NEAR(std::abs(o.transform().up().y), 0.0f, 1e-4f);
}

TEST(StaticZRot, TiltPastHalfATurnReadsAsNegative) {
  const std::pair<float, float> cases[] = {{350, -10}, {180, 180}, {181, -179}, {-10, -10}, {725, 5}, {0, 0}};
  for (auto [in, out] : cases) EXPECT_FLOAT_EQ(signed_tilt(in), out) << in;
}

TEST(StaticZRot, KeepsTheTiltWithinItsLimitsAndNoRoll) {
  struct Case {
    float tilt;
    float expected;
  };
  // Limits -20..20: 350 is -10 and stays; a naive reading of 350 would clamp it to 20.
  for (const Case c : {Case{350, -10}, Case{30, 20}, Case{-35, -20}, Case{5, 5}}) {
    SCOPED_TRACE(c.tilt);
    test::TestWorld w;
    Object& o = w.world.create_object("Vane");
    o.transform().set_local_euler_degrees({c.tilt, 40, 25});
    auto& keeper = o.add_component<StaticZRot>();
    keeper.maxAngle = 20;
    keeper.minAngle = -20;
    w.frames(1, kDt);
    const glm::vec3 e = o.transform().local_euler_degrees();
    EXPECT_NEAR(signed_tilt(e.x), c.expected, 1e-3f);
    EXPECT_NEAR(e.y, 40.0f, 1e-3f);
    EXPECT_NEAR(signed_tilt(e.z), 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace hb
