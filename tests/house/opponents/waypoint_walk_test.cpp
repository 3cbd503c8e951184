// The shared waypoint walk: the polynomial turn against exact slerps, the look rotation's
// axes, the straight move, the batch against one-by-one stepping, and the countdown.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "house/opponents/waypoint_walk.h"

namespace hb::test {
namespace {

constexpr float kPi = 3.14159265f;

float max_component_gap(glm::quat a, glm::quat b) {
  return std::max({std::abs(a.w - b.w), std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
}

// The textbook slerp in double precision: the yardstick for both float versions.
glm::quat exact_slerp(glm::quat from, glm::quat to, float fraction) {
  const double t = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
  glm::dquat a(from.w, from.x, from.y, from.z);
  glm::dquat b(to.w, to.x, to.y, to.z);
  double dot = glm::dot(a, b);
  if (dot < 0) {
    b = -b;
    dot = -dot;
  }
  dot = std::min(dot, 1.0);
  const double theta = std::acos(dot);
  // Below float resolution the dot cannot tell the angle; a normalised lerp is exact there.
  const glm::dquat r = theta < 1e-6 ? glm::normalize(a * (1 - t) + b * t)
                                    : a * (std::sin((1 - t) * theta) / std::sin(theta)) +
                                          b * (std::sin(t * theta) / std::sin(theta));
  return glm::quat(static_cast<float>(r.w), static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z));
}

// Pairs of rotations a chosen angle apart about tilted axes, from nothing to a half turn.
std::vector<std::pair<glm::quat, glm::quat>> rotation_pairs() {
  std::vector<std::pair<glm::quat, glm::quat>> pairs;
  const glm::vec3 axes[] = {{0, 1, 0}, {1, 0, 0}, glm::normalize(glm::vec3(0.3f, 1, -0.5f)),
                            glm::normalize(glm::vec3(-1, 0.2f, 0.7f))};
  const float angles[] = {0.0f, 1e-4f, 0.01f, 0.2f, 1.0f, 2.0f, 3.0f, 3.1f, kPi - 1e-3f, kPi};
  int k = 0;
  for (const glm::vec3& axis : axes) {
    for (float angle : angles) {
      const glm::quat from = glm::angleAxis(0.37f * static_cast<float>(k++), glm::normalize(glm::vec3(1, 2, 3)));
      pairs.emplace_back(from, glm::normalize(glm::angleAxis(angle, axis) * from));
    }
  }
  return pairs;
}

TEST(WaypointTurn, MatchesAnExactSlerpForEveryAngleAndFraction) {
  const float fractions[] = {0.0f, 1e-3f, 1.0f / 60, 0.125f, 0.5f, 0.875f, 1.0f};
  for (const auto& [from, to] : rotation_pairs()) {
    for (float t : fractions) {
      const glm::quat ours = turn_slerp(from, to, t);
      EXPECT_LT(max_component_gap(ours, exact_slerp(from, to, t)), 1e-6f) << "t " << t;
      EXPECT_NEAR(glm::length(ours), 1.0f, 1e-6f);
      // And glm::slerp, the textbook float version.
      EXPECT_LT(max_component_gap(ours, glm::slerp(from, to, t)), 2e-6f) << "t " << t;
    }
  }
}

TEST(WaypointTurn, TakesTheShorterArcAndClampsTheFraction) {
  const glm::quat from = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
  const glm::quat to = glm::angleAxis(2.0f, glm::vec3(0, 1, 0));
  // -from is the same rotation: there is nothing to turn.
  EXPECT_LT(max_component_gap(turn_slerp(from, -from, 0.5f), from), 1e-6f);
  EXPECT_LT(max_component_gap(turn_slerp(from, to, -3.0f), from), 1e-6f);
  EXPECT_LT(max_component_gap(turn_slerp(from, to, 7.0f), to), 1e-6f);
  EXPECT_LT(max_component_gap(turn_slerp(from, to, std::numeric_limits<float>::quiet_NaN()), from), 1e-6f);
}

TEST(WaypointLook, PointsPlusZAlongTheHeadingWithoutRoll) {
  const glm::vec3 headings[] = {{0, 0, 1},     {0, 0, -1},   {1, 0, 0},     {-1, 0, 0},   {3, 0, 4},
                                {-3, 0, -4},   {1e-4f, 0, -5}, {2, 1, -1},  {-0.5f, -2, 0.3f}, {0.001f, 0, 0}};
  for (const glm::vec3& h : headings) {
    const glm::quat q = look_rotation(h, glm::quat(1, 0, 0, 0));
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    const glm::vec3 right = q * glm::vec3(1, 0, 0);
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    EXPECT_LT(glm::distance(forward, glm::normalize(h)), 1e-5f) << h.x << " " << h.y << " " << h.z;
    EXPECT_NEAR(right.y, 0.0f, 1e-5f);  // the right axis stays level: no roll
    EXPECT_GT(up.y, 0.0f);              // and he stays upright
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
  }
}

TEST(WaypointLook, KeepsTheOldFacingWhenThereIsNoLevelHeading) {
  const glm::quat facing = glm::angleAxis(1.2f, glm::vec3(0, 1, 0));
  for (const glm::vec3& h : {glm::vec3(0), glm::vec3(0, 5, 0), glm::vec3(0, -1, 0)}) {
    EXPECT_EQ(look_rotation(h, facing), facing);
  }
}

TEST(WaypointMove, StepsStraightAndNeverOvershoots) {
  struct Case {
    glm::vec3 from, to;
    float step;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 2.5f, {2.5f, 0, 0}},     // a plain step
      {{0, 0, 0}, {3, 0, 4}, 5.0f, {3, 0, 4}},         // exactly one step away: lands on it
      {{1, 1, 1}, {1.5f, 1, 1}, 2.0f, {1.5f, 1, 1}},   // closer than a step: lands, no overshoot
      {{2, 0, 2}, {2, 0, 2}, 1.0f, {2, 0, 2}},         // already there
      {{0, 0, 0}, {10, 0, 0}, -1.0f, {-1, 0, 0}},      // a negative step backs away
      {{2, 0, 2}, {2, 0, 2}, -1.0f, {2, 0, 2}},        // ... but not from where he stands
  };
  for (const Case& c : cases) {
    const glm::vec3 got = move_towards(c.from, c.to, c.step);
    EXPECT_LT(glm::distance(got, c.expected), 1e-6f) << got.x << " " << got.y << " " << got.z;
  }
  EXPECT_EQ(move_towards({0.1f, 0.2f, 0.3f}, {0.7f, -0.2f, 0.9f}, 5.0f), glm::vec3(0.7f, -0.2f, 0.9f));
}

TEST(WaypointStep, BatchMatchesOneByOne) {
  // Twenty-one walkers: two batches of eight and a tail of five.
  std::vector<WalkPose> batch, single;
  std::vector<glm::vec3> targets;
  std::vector<float> speeds;
  for (int i = 0; i < 21; ++i) {
    WalkPose pose;
    pose.position = {static_cast<float>(i) - 6, 0.1f * static_cast<float>(i % 3), static_cast<float>(i % 5)};
    pose.rotation = glm::angleAxis(0.9f * static_cast<float>(i), glm::vec3(0, 1, 0));
    batch.push_back(pose);
    single.push_back(pose);
    targets.push_back(i == 4 ? pose.position : glm::vec3(static_cast<float>(i % 4) * 3, 0, -4.0f + static_cast<float>(i)));
    speeds.push_back(i == 7 ? 100.0f : 1.0f + 0.5f * static_cast<float>(i));
  }
  std::vector<float> left(21);
  for (int frame = 0; frame < 40; ++frame) {
    step_walkers(batch, targets, speeds, 1.0f / 30, left);
    for (std::size_t i = 0; i < single.size(); ++i) {
      const float one = step_towards(single[i], targets[i], speeds[i], 1.0f / 30);
      ASSERT_NEAR(one, left[i], 1e-6f) << "walker " << i << " frame " << frame;
      ASSERT_LT(glm::distance(single[i].position, batch[i].position), 1e-6f) << "walker " << i;
      ASSERT_LT(max_component_gap(single[i].rotation, batch[i].rotation), 1e-6f) << "walker " << i;
    }
  }
  std::vector<float> too_few(3);
  EXPECT_THROW(step_walkers(batch, targets, speeds, 0.1f, too_few), std::invalid_argument);
}

TEST(WaypointStep, TurnsGraduallyTowardsTheHeading) {
  WalkPose pose;  // faces +Z
  const glm::vec3 target{100, 0, 0};
  const float left = step_towards(pose, target, 1.0f, 0.25f);
  EXPECT_NEAR(left, 99.75f, 1e-4f);
  // A quarter of the way round the quarter turn after a frame of 0.25 s.
  const glm::vec3 facing = pose.rotation * glm::vec3(0, 0, 1);
  const float yaw = std::atan2(facing.x, facing.z);
  EXPECT_NEAR(yaw, 0.25f * kPi / 2, 1e-4f);
  for (int i = 0; i < 200; ++i) step_towards(pose, target, 1.0f, 0.25f);
  EXPECT_LT(glm::distance(pose.rotation * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 1e-4f);
}

TEST(WaypointCountdown, CountsDownWhenCloseAndWrapsAfterTheLastWaypoint) {
  int count = 3;
  EXPECT_FALSE(count_down_waypoint(count, 3, 1.0f).reached);  // 1.0 is not closer than 1.0
  EXPECT_EQ(count, 3);
  std::vector<int> targets;
  int wraps = 0;
  for (int i = 0; i < 7; ++i) {
    targets.push_back(waypoint_target_index(3, count));
    if (count_down_waypoint(count, 3, 0.5f).wrapped) ++wraps;
  }
  EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(wraps, 2);
  // A patrol of one waypoint wraps at every arrival.
  int one = 1;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(count_down_waypoint(one, 1, 0.0f).wrapped);
    EXPECT_EQ(one, 1);
  }
}

TEST(WaypointCountdown, AnOutOfRangeCountStartsOverAtTheFirstWaypoint) {
  for (int bad : {0, -2, 5}) {
    int count = bad;
    EXPECT_TRUE(keep_countdown_in_range(count, 4));
    EXPECT_EQ(waypoint_target_index(4, count), 0);
  }
  int good = 2;
  EXPECT_FALSE(keep_countdown_in_range(good, 4));
  EXPECT_EQ(good, 2);
}

}  // namespace
}  // namespace hb::test
