// ClipPlayer: named clips played, cross-faded, stopped; lengths and speeds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/animation/animation_fixture.h"

namespace hb {
namespace {

using ::testing::HasSubstr;

// The neighbour's body: an arm that each clip puts somewhere else.
class ClipPlayerTest : public test::AnimationFixture {
 protected:
  // The members below are already built when this body runs, so the player exists with no clips.
  // Automatic play is switched off so that each test decides when time starts.
  ClipPlayerTest() {
    player.play_automatically = false;
    // Chosen so the expected values are easy to work out: "point" gives y = t for 2 s, "walk"
    // gives x = 1 + 2t and wraps at 1 s, and "rest" is a single key that holds y at -4.
    player.clips = {
        make_clip("point", R"({"tracks": [{"path": "Body/ArmR", "property": "position",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 2, 0]}]}]})"),
        make_clip("walk", R"({"loop": true, "tracks": [{"path": "Body/ArmR", "property": "position",
            "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [3, 0, 0]}]}]})"),
        make_clip("rest", R"({"tracks": [{"path": "Body/ArmR", "property": "position",
            "keys": [{"time": 0, "value": [0, -4, 0]}]}]})")};
  }

  glm::vec3 arm_position() const { return arm.transform().local_position; }

  // Declaration order matters here: each object is passed as parent to the next, and the player
  // needs its carrier. The names must spell the clips' path "Body/ArmR", which starts below the
  // object carrying the player.
  Object& neighbour = world.create_object("Neighbour");
  Object& body = world.create_object("Body", &neighbour);
  Object& arm = world.create_object("ArmR", &body);
  ClipPlayer& player = neighbour.add_component<ClipPlayer>();
};

TEST_F(ClipPlayerTest, NonLoopingClipPlaysToItsEndThenStopsHoldingTheLastPose) {
  EXPECT_FALSE(player.is_playing());
  ASSERT_TRUE(player.play("point"));
  EXPECT_TRUE(player.is_playing("point"));
  EXPECT_FALSE(player.is_playing("walk"));
  // The leading 1 is the frame that poses the clip at time 0; the 8 after it each advance an
  // eighth of a second. The other tests count frames the same way.
  frames(1 + 8);  // 1 s
  EXPECT_NEAR(arm_position().y, 1.0f, 1e-4f);
  // The step that reaches the end still writes the last key, and the clip is reported as stopped
  // in that same frame.
  frames(8);  // 2 s, its end
  EXPECT_NEAR(arm_position().y, 2.0f, 1e-4f);
  EXPECT_FALSE(player.is_playing("point"));
  EXPECT_EQ(player.playing_clip(), "");

  arm.transform().local_position.y = 7;  // nothing writes a stopped clip's pose again
  frames(3);
  EXPECT_FLOAT_EQ(arm_position().y, 7.0f);
}

TEST_F(ClipPlayerTest, PlayingTheClipAlreadyPlayingDoesNotRewindIt) {
  player.play("walk");
  frames(1 + 2);  // 0.25 s
  for (int i = 0; i < 2; ++i) {  // asked for every frame, as the neighbour does
    player.play("walk");
    frames(1);
  }
  // Four steps after time 0 make 0.5 s, so x is 2. If a repeated play rewound the clip, the arm
  // would be back at x = 1.
  EXPECT_NEAR(arm_position().x, 1.0f + 2.0f * 0.5f, 1e-4f);
}

TEST_F(ClipPlayerTest, PlayingAnEndedClipStartsItAgain) {
  player.play("point");
  frames(1 + 16);
  ASSERT_FALSE(player.is_playing());
  player.play("point");
  frames(1);
  // One frame after the restart shows time 0 again, so y drops from the held 2 to 0.
  EXPECT_NEAR(arm_position().y, 0.0f, 1e-4f);
  EXPECT_TRUE(player.is_playing("point"));
}

TEST_F(ClipPlayerTest, LoopingClipWrapsAndKeepsPlaying) {
  player.play("walk");
  frames(1 + 12);  // 1.5 s
  // 1.5 s wraps to 0.5 s in a 1 s loop, giving 1 + 2 * 0.5 = 2; a clip that held its end would
  // give 3.
  EXPECT_NEAR(arm_position().x, 2.0f, 1e-4f);
  EXPECT_TRUE(player.is_playing("walk"));
}

TEST_F(ClipPlayerTest, StopLeavesThePoseAndOnlyTheNamedClipStops) {
  player.play("point");
  frames(1 + 4);
  player.stop("walk");
  EXPECT_TRUE(player.is_playing("point")) << "stopping another clip changes nothing";
  player.stop("point");
  EXPECT_FALSE(player.is_playing());
  frames(4);
  // Four steps before the stop left y at 0.5, and the four frames after it must not move it.
  EXPECT_NEAR(arm_position().y, 0.5f, 1e-4f);
  player.play("walk");
  // Without a name, stop ends whatever is playing. No frame has run since the play, so the change
  // must show at once.
  player.stop();
  EXPECT_FALSE(player.is_playing("walk"));
}

TEST_F(ClipPlayerTest, SpeedsScaleTimeButNotTheReportedLength) {
  player.set_speed("point", 4);  // 2 s clip in half a second
  EXPECT_FLOAT_EQ(player.length("point"), 2.0f);
  EXPECT_FLOAT_EQ(player.speed_of("point"), 4.0f);
  EXPECT_FLOAT_EQ(player.speed_of("walk"), 1.0f);
  player.play("point");
  // Two steps are 0.25 s, which speed 4 turns into 1 s of clip time, so y = 1.
  frames(1 + 2);
  EXPECT_NEAR(arm_position().y, 1.0f, 1e-4f);

  // The two speeds multiply: 4 * 0.5 = 2, so the next two steps add 0.5 s of clip time and the two
  // after that reach the 2 s end. No extra first frame is needed, as the clip is already under
  // way.
  player.speed = 0.5f;  // on top of the clip's own, at once
  frames(2);
  EXPECT_NEAR(arm_position().y, 1.5f, 1e-4f);
  frames(2);
  EXPECT_FALSE(player.is_playing("point"));
}

TEST_F(ClipPlayerTest, CrossFadeBlendsFromTheCurrentPose) {
  player.play("rest");
  frames(1);
  ASSERT_NEAR(arm_position().y, -4.0f, 1e-4f);
  ASSERT_TRUE(player.cross_fade("point", 1.0f));
  EXPECT_TRUE(player.is_playing("point"));
  // The target clip advances while it fades in: at 0.5 s it gives y = 0.5 with weight one half, so
  // the blend is -1.75.
  frames(1 + 4);  // 0.5 s in: half-way between -4 and the clip's 0.5
  EXPECT_NEAR(arm_position().y, (-4.0f + 0.5f) / 2.0f, 1e-4f);
  frames(4);  // the fade is over
  EXPECT_NEAR(arm_position().y, 1.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, UnknownClipIsRefusedWithOneWarning) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(player.play("kick"));
  EXPECT_FALSE(player.cross_fade("kick", 0.3f));
  EXPECT_FLOAT_EQ(player.length("kick"), 0.0f);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("ClipPlayer on \"Neighbour\" has no clip \"kick\""));
  // The first and last occurrence being the same means the name was printed once for all three
  // calls. Both searches would also agree if it were absent, so this depends on the match before
  // it.
  EXPECT_EQ(err.find("kick"), err.rfind("kick"));
}

TEST_F(ClipPlayerTest, DefaultClipPlaysWhenEnabledAndCountsAsNamed) {
  // Disabled while the default clip and the flag are set, because enabling is the moment that
  // starts it. No frame has to run before it counts as playing, and its name is found although it
  // is not in the clips list.
  player.set_enabled(false);
  player.clip = make_clip("idle", R"({"loop": true, "tracks": [{"path": "Body", "property": "scale",
      "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]}]})");
  player.play_automatically = true;
  player.set_enabled(true);
  EXPECT_TRUE(player.is_playing("idle"));
  EXPECT_FLOAT_EQ(player.length("idle"), 1.0f);
  frames(1 + 4);
  EXPECT_NEAR(body.transform().local_scale.x, 1.5f, 1e-4f);
}

TEST_F(ClipPlayerTest, TimeScaleZeroFreezesAndDisablingHolds) {
  player.play("point");
  frames(1 + 4);
  world.set_time_scale(0);
  frames(8);
  EXPECT_NEAR(arm_position().y, 0.5f, 1e-4f);
  world.set_time_scale(1);
  player.set_enabled(false);
  frames(8);
  EXPECT_NEAR(arm_position().y, 0.5f, 1e-4f);
  player.set_enabled(true);
  // Four steps from 0.5 s give y = 1. There is no leading frame at time 0, because enabling
  // resumes the clip instead of starting it.
  frames(4);
  EXPECT_NEAR(arm_position().y, 1.0f, 1e-4f) << "a re-enabled player goes on where it was";
}

}  // namespace
}  // namespace hb
