// A push on the player: a force or a velocity given to the RigidBody on a character mover's
// object becomes the mover's knock-back, which slides along walls like a walk, wears down
// by ground friction, keeps the body's position freezes and adds to the stick.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace hb::test {
namespace {

constexpr float kStep = 0.02f;  // the fixture's fixed step
constexpr float kFriction = CharacterMover::kKnockBackFriction;

glm::vec3 feet(const CharacterMover& m) { return m.transform().position() - glm::vec3(0, 1, 0); }
glm::vec2 level(glm::vec3 v) { return {v.x, v.z}; }

// How far a grounded push of this speed slides before friction stops it; the steps add at
// most one step's travel to that.
float slide_length(float speed) { return speed * speed / (2.0f * kFriction); }

// A player standing on a wide floor, settled, with a rigid body on its object.
struct PushWorld : PhysicsWorld {
  CharacterMover& mover;
  RigidBody& body;
  explicit PushWorld(float mass = 70.0f, glm::vec3 start = {0, 0, 0})
      : mover(make(*this, start)), body(mover.object().add_component<RigidBody>()) {
    body.mass = mass;
    steps(5);
  }
  static CharacterMover& make(PushWorld& w, glm::vec3 start) {
    w.floor();
    return w.player(start);
  }
  // Enough steps for any push here to die out.
  void settle() { steps(150); }
};

TEST(KnockBack, ForceSlidesThePlayerAndFrictionStopsIt) {
  struct Case {
    float mass;
    glm::vec3 force;
    glm::vec3 expected_velocity;  // force * step / mass, level part only
  };
  const Case cases[] = {
      {70.0f, {0, 0, 8000}, {0, 0, 8000 * kStep / 70}},                       // about 2.3 m/s
      {25.0f, {-6000, 0, 4500}, {-6000 * kStep / 25, 0, 4500 * kStep / 25}},  // 6 m/s, diagonal
      {40.0f, {0, 6000, 8000}, {0, 0, 8000 * kStep / 40}},                    // the upward part lifts nothing
  };
  for (const Case& c : cases) {
    PushWorld w(c.mass);
    const float speed = glm::length(c.expected_velocity);
    w.body.add_force(c.force);
    w.steps(1);
    // Applied in that step, which also took the first bite of friction.
    EXPECT_NEAR(glm::length(w.body.velocity), speed - kFriction * kStep, 1e-3f) << c.mass;
    EXPECT_NEAR(glm::dot(glm::normalize(level(w.body.velocity)), glm::normalize(level(c.expected_velocity))), 1.0f,
                1e-4f);
    w.steps(9);
    EXPECT_NEAR(glm::length(w.body.velocity), speed - 10 * kFriction * kStep, 1e-3f) << "6 m/s^2 while grounded";
    w.settle();
    const glm::vec2 moved = level(feet(w.mover));
    EXPECT_NEAR(glm::length(moved), slide_length(speed), speed * kStep + 0.01f) << c.mass;
    EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::normalize(level(c.expected_velocity))), 1.0f, 1e-3f);
    EXPECT_EQ(w.body.velocity, glm::vec3(0.0f));
    EXPECT_EQ(w.mover.knock_back(), glm::vec3(0.0f));
    EXPECT_TRUE(w.mover.grounded());
    EXPECT_NEAR(feet(w.mover).y, 0.0f, 0.02f);
    w.steps(50);
    EXPECT_EQ(level(feet(w.mover)), moved) << "and it stays where it stopped";
  }
}

TEST(KnockBack, ForcesOfOneStepAddUpAndMassZeroCountsAsOneKilogram) {
  PushWorld w(0.0f);
  w.body.add_force({0, 0, 100});
  w.body.add_force({0, 0, 50});
  w.steps(1);
  EXPECT_NEAR(w.body.velocity.z, 150 * kStep - kFriction * kStep, 1e-4f);
}

TEST(KnockBack, KeepsItsSpeedInTheAir) {
  PhysicsWorld w;
  CharacterMover& m = w.player({0, 50, 0});  // nothing below
  RigidBody& body = m.object().add_component<RigidBody>();
  body.velocity = {2, 0, 0};
  w.steps(10);
  EXPECT_FALSE(m.grounded());
  EXPECT_FLOAT_EQ(body.velocity.x, 2.0f);
  EXPECT_NEAR(feet(m).x, 0.4f, 1e-4f);
}

TEST(KnockBack, SettingVelocitySetsThePush) {
  PushWorld w;
  w.body.velocity = {0, 0, 3};
  w.steps(1);
  EXPECT_NEAR(w.body.velocity.z, 3 - kFriction * kStep, 1e-4f) << "it reads back as it wears down";
  EXPECT_EQ(w.mover.knock_back(), w.body.velocity);
  w.settle();
  EXPECT_NEAR(feet(w.mover).z, slide_length(3), 3 * kStep + 0.01f);
  EXPECT_NEAR(feet(w.mover).x, 0.0f, 1e-4f);

  // A new velocity replaces what is left of a push; zero stops it dead.
  w.body.velocity = {4, 0, 0};
  w.steps(5);
  const float stopped_at = feet(w.mover).x;
  EXPECT_GT(stopped_at, 0.3f);
  w.body.velocity = glm::vec3(0.0f);
  w.steps(20);
  EXPECT_NEAR(feet(w.mover).x, stopped_at, 1e-4f);
}

TEST(KnockBack, AddsToTheStickInsteadOfReplacingIt) {
  PushWorld w;
  w.body.velocity = {3, 0, 0};
  w.walk(w.mover, {0, 0, 2}, 50);  // a second of walking: 2 m
  EXPECT_NEAR(feet(w.mover).z, 2.0f, 0.05f);
  EXPECT_NEAR(feet(w.mover).x, slide_length(3), 3 * kStep + 0.01f);
  EXPECT_EQ(w.mover.move_input(), glm::vec3(0, 0, 2)) << "the push does not touch the stick";
}

TEST(KnockBack, WallStopsTheSlide) {
  PushWorld w(25.0f);
  w.box("Wall", {1.6f, 1.5f, 0}, {0.2f, 3, 40});  // inner face at x = 1.5
  w.body.add_force({7500, 0, 0});                 // 6 m/s: 3 m on open ground
  w.steps(20);
  EXPECT_NEAR(feet(w.mover).x, 1.0f, 0.03f);  // radius 0.5 off the wall
  EXPECT_EQ(w.body.velocity, glm::vec3(0.0f)) << "what drove into the wall is gone";
  w.settle();
  EXPECT_NEAR(feet(w.mover).x, 1.0f, 0.03f);
  EXPECT_NEAR(feet(w.mover).z, 0.0f, 1e-3f);
}

TEST(KnockBack, SlidesAlongAWallAndDoesNotTurnRoundItsEnd) {
  PushWorld w(25.0f);
  // Inner face at x = 1.5, ending at z = 1.5; the capsule clears its end past z = 2.
  w.box("Wall", {1.6f, 1.5f, -3.5f}, {0.2f, 3, 10});
  w.body.velocity = {6, 0, 6};
  w.settle();
  EXPECT_GT(feet(w.mover).z, 2.5f) << "it kept going along the wall and past its end";
  EXPECT_NEAR(feet(w.mover).x, 1.0f, 0.03f) << "without the part that pushed into the wall";
  EXPECT_EQ(w.body.velocity, glm::vec3(0.0f));
}

TEST(KnockBack, PositionFreezesHoldTheirAxis) {
  struct Case {
    int constraints;
    bool x_moves, z_moves;
  };
  const Case cases[] = {
      {0, true, true},
      {kFreezePositionX, false, true},
      {kFreezePositionZ, true, false},
      {kFreezePositionX | kFreezePositionZ, false, false},
      {kFreezePositionY, true, true},                      // height is the mover's own
      {kFreezeRotationX | kFreezeRotationY, true, true},  // what a vehicle hit leaves
      {kFreezeRotation, true, true},
  };
  for (const Case& c : cases) {
    PushWorld w;
    w.body.constraints = c.constraints;
    w.body.add_force({6000, 0, 6000});
    w.settle();
    const glm::vec3 at = feet(w.mover);
    EXPECT_EQ(std::abs(at.x) > 0.1f, c.x_moves) << c.constraints << " x " << at.x;
    EXPECT_EQ(std::abs(at.z) > 0.1f, c.z_moves) << c.constraints << " z " << at.z;
    if (!c.x_moves) {
      EXPECT_NEAR(at.x, 0.0f, 1e-4f) << c.constraints;
    }
    if (!c.z_moves) {
      EXPECT_NEAR(at.z, 0.0f, 1e-4f) << c.constraints;
    }
  }
}

TEST(KnockBack, AFreezeSetDuringASlideStopsThatAxisAtOnce) {
  PushWorld w;
  w.body.velocity = {3, 0, 3};
  w.steps(5);
  const float x = feet(w.mover).x;
  EXPECT_GT(x, 0.2f);
  w.body.constraints = kFreezePositionX;
  w.settle();
  EXPECT_NEAR(feet(w.mover).x, x, 1e-4f);
  EXPECT_GT(feet(w.mover).z, 0.5f);
}

TEST(KnockBack, KinematicBodiesAndNonNumbersPushNothing) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    bool kinematic;
    glm::vec3 force, velocity;
  };
  const Case cases[] = {
      {"kinematic force", true, {8000, 0, 0}, {0, 0, 0}},
      {"kinematic velocity", true, {0, 0, 0}, {3, 0, 0}},
      {"NaN force", false, {kNan, 0, 0}, {0, 0, 0}},
      {"infinite force", false, {0, 0, kInf}, {0, 0, 0}},
      {"NaN velocity", false, {0, 0, 0}, {0, 0, kNan}},
  };
  for (const Case& c : cases) {
    PushWorld w;
    w.body.is_kinematic = c.kinematic;
    w.steps(1);
    w.body.add_force(c.force);
    w.body.velocity = c.velocity;
    w.steps(20);
    EXPECT_EQ(w.mover.knock_back(), glm::vec3(0.0f)) << c.name;
    EXPECT_NEAR(glm::length(level(feet(w.mover))), 0.0f, 1e-4f) << c.name;
    EXPECT_TRUE(w.mover.grounded()) << c.name;
  }
}

TEST(KnockBack, ANonNumberLeavesARunningPushAlone) {
  PushWorld w;
  w.body.velocity = {3, 0, 0};
  w.steps(1);
  const float speed = w.body.velocity.x;
  w.body.add_force({std::numeric_limits<float>::quiet_NaN(), 0, 0});
  w.steps(1);
  EXPECT_NEAR(w.body.velocity.x, speed - kFriction * kStep, 1e-4f);
}

}  // namespace
}  // namespace hb::test
