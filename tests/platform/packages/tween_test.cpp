// The position tween: sine ease in-out on game time, exact at the middle and the end, a
// callback once at the end, held by pause, cancelled with its object.
#include <gtest/gtest.h>

#include "platform/packages/tween.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Exact comparison at 0, 0.5 and 1 matters because the tween tests below compare whole positions
// for equality at the middle and the end.
TEST(EaseInOutSine, FlatAtBothEndsAndHalfWayAtTheMiddle) {
  EXPECT_EQ(ease_in_out_sine(0.0f), 0.0f);
  EXPECT_EQ(ease_in_out_sine(0.5f), 0.5f);
  EXPECT_EQ(ease_in_out_sine(1.0f), 1.0f);
  EXPECT_NEAR(ease_in_out_sine(0.25f), 0.1464466f, 1e-6f);  // (1 - cos(pi/4)) / 2
  EXPECT_NEAR(ease_in_out_sine(0.75f), 0.8535534f, 1e-6f);
  // Progress outside 0..1 is clamped, so a frame that overshoots the duration can't carry an
  // object past its target.
  EXPECT_EQ(ease_in_out_sine(-1.0f), 0.0f);
  EXPECT_EQ(ease_in_out_sine(2.0f), 1.0f);
}

class TweenTest : public ::testing::Test {
 protected:
  // Declaration order matters: `world` refers into `tw`, and `badge` is created through `world`,
  // so each must be initialised after the one it uses.
  test::TestWorld tw;
  World& world = tw.world;
  Object& badge = world.create_object("Badge");
  int completions = 0;
};

TEST_F(TweenTest, MovesWithTheCurveAndLandsExactlyOnTheTarget) {
  badge.transform().set_position({-4, 10, 7});
  Tween::move(badge, {6, 30, 7}, 1.0f, [this] { ++completions; });
  tw.frames(1, 0.25f);
  // A quarter of the way in time is only about 0.146 of the distance: -4 + 1.464 = -2.536, where a
  // linear move would give -1.5.
  EXPECT_NEAR(badge.transform().position().x, -4 + 10 * 0.1464466f, 1e-4f);
  tw.frames(1, 0.25f);
  EXPECT_EQ(badge.transform().position(), glm::vec3(1, 20, 7));  // the middle, exactly
  tw.frames(1, 0.25f);
  EXPECT_EQ(completions, 0);
  tw.frames(1, 0.25f);
  EXPECT_EQ(badge.transform().position(), glm::vec3(6, 30, 7));  // the end, exactly
  EXPECT_EQ(completions, 1);
  tw.frames(4, 0.25f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(badge.get_component<Tween>(), nullptr);  // gone once done
}

TEST_F(TweenTest, PauseHoldsItBecauseItRunsOnGameTime) {
  Tween::move(badge, {10, 0, 0}, 1.0f, [this] { ++completions; });
  tw.frames(2, 0.25f);
  world.set_time_scale(0);
  // Five seconds' worth of paused frames, far beyond the one-second duration, so a tween running
  // on unscaled time would have finished.
  tw.frames(20, 0.25f);
  EXPECT_EQ(badge.transform().position(), glm::vec3(5, 0, 0));
  world.set_time_scale(1);
  tw.frames(2, 0.25f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DestroyingTheObjectCancelsIt) {
  Object& other = world.create_object("Other");
  Tween::move(badge, {10, 0, 0}, 1.0f, [this] { ++completions; });
  Tween::move(other, {10, 0, 0}, 1.0f, [this] { ++completions; });
  tw.frames(1, 0.25f);
  world.destroy(badge);
  // Two seconds outlasts both tweens, so a surviving callback from the destroyed badge would make
  // the count 2.
  tw.frames(8, 0.25f);
  EXPECT_EQ(completions, 1);  // only the other one
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOne) {
  // The weight of 100 tells the callbacks apart: if the replaced move also completed, the total
  // would be 101 instead of 1.
  Tween::move(badge, {10, 0, 0}, 1.0f, [this] { completions += 100; });
  tw.frames(2, 0.25f);
  Tween::move(badge, {0, 8, 0}, 0.5f, [this] { ++completions; });
  // One second covers the new half-second move and also the half second the old one had left.
  tw.frames(4, 0.25f);
  EXPECT_EQ(badge.transform().position(), glm::vec3(0, 8, 0));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, UiElementsMoveTheirAnchoredPosition) {
  auto& rect = badge.add_component<ui::UiRect>();
  rect.set_anchored_position({100, 50});
  Tween::move_anchored(rect, {300, -50}, 1.0f, [this] { ++completions; });
  tw.frames(2, 0.25f);
  EXPECT_EQ(rect.anchored_position(), glm::vec2(200, 0));
  EXPECT_EQ(rect.size_delta(), glm::vec2(100, 100));  // moves, never resizes
  tw.frames(2, 0.25f);
  EXPECT_EQ(rect.anchored_position(), glm::vec2(300, -50));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroDurationJumpsOnTheNextFrame) {
  Tween::move(badge, {1, 2, 3}, 0.0f, [this] { ++completions; });
  // Even with no duration, the callback doesn't run inside the call to `move`; it waits for a
  // frame.
  EXPECT_EQ(completions, 0);
  tw.frames(1);
  EXPECT_EQ(badge.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace hb
