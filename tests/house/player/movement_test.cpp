// Movement feedback and the timed houses: the run/walk toggle (icon, joystick speed, loop
// restarted), the hands' flags for running, walking, idling and picking, and the countdowns
// of IstimeBasedfor_Clear and Time_Based.
#include <gtest/gtest.h>

#include <set>

#include "state/game_manager.h"
#include "tests/house/player/player_fixture.h"

namespace hb::test {
namespace {

// Holds a snapshot of the hands' animator flags, so a test can compare all of them in one go and
// catch a flag that was left raised. The houses below build on the shared player house: tests call
// the controller directly, step frames of 0.125 s and read flags, loops, joystick speed or timer.
// The toggle only changes the mode and stops a loop, and the next Run() is what starts one. Fields
// of the controller that a house needs are set before its first step.
struct Flags {
  bool idle, walk, run, pick, left_pick;
  friend bool operator==(const Flags&, const Flags&) = default;
};

Flags flags(const Animator& a) {
  // The values are filled in by position, so their order must match the fields of Flags.
  return {a.get_bool("idle"), a.get_bool("walk"), a.get_bool("run"), a.get_bool("pick"), a.get_bool("left_pick")};
}

// Spells the flags out by name for failure messages, as the struct has no printer of its own.
std::string show(const Flags& f) {
  return std::string("idle ") + (f.idle ? "1" : "0") + " walk " + (f.walk ? "1" : "0") + " run " + (f.run ? "1" : "0") +
         " pick " + (f.pick ? "1" : "0") + " left_pick " + (f.left_pick ? "1" : "0");
}

struct ToggleHouse : PlayerHouse {
  std::shared_ptr<ui::Sprite> walk_icon = std::make_shared<ui::Sprite>();
  std::shared_ptr<ui::Sprite> run_icon = std::make_shared<ui::Sprite>();
  ui::Image& icon = world.create_object("RunToggle", hud).add_component<ui::Image>();
  GameManager& manager = world.create_object("GameManager").add_component<GameManager>();
  AudioSource& click = world.create_object("Click").add_component<AudioSource>();

  ToggleHouse() {
    // The walking icon is at index 0 and the running icon at index 1, so swapping them here would
    // show the wrong mode.
    gc->runBtnSprites = {walk_icon, run_icon};
    gc->runBtnBtn = &icon;
    click.clip = clip("button_click", 0.05f);
    manager.BtnClickedSound = &click;
  }
};

TEST(Toggle, SwitchesBetweenRunningAndWalking) {
  ToggleHouse h;
  h.step();
  h.gc->Togle_BtnClicked();
  EXPECT_TRUE(h.gc->run);
  EXPECT_EQ(h.icon.sprite, h.run_icon);
  EXPECT_FLOAT_EQ(h.joystick->forward_speed, 3.0f);
  // The click lasts only 0.05 s, less than one frame, so it has to be checked before the next
  // step.
  EXPECT_TRUE(h.click.is_sounding());
  h.gc->Togle_BtnClicked();
  EXPECT_FALSE(h.gc->run);
  EXPECT_EQ(h.icon.sprite, h.walk_icon);
  EXPECT_FLOAT_EQ(h.joystick->forward_speed, 2.0f);
}

// Entering a mode stops that mode's loop, so the next Run() starts it from its beginning.
TEST(Toggle, StopsTheLoopOfTheModeEntered) {
  ToggleHouse h;
  h.step();
  h.gc->Run();  // walking
  ASSERT_TRUE(h.steps->walkAudioSource->is_playing());
  h.gc->Togle_BtnClicked();  // to running
  h.gc->Run();
  ASSERT_TRUE(h.steps->runningAudioSource->is_playing());
  h.gc->Togle_BtnClicked();  // back to walking: the walk loop restarts
  // The walk loop was still playing up to this toggle, because starting the run loop only mutes
  // it. Entering walking stops it, while the run loop keeps playing until its own mode is entered
  // again.
  EXPECT_FALSE(h.steps->walkAudioSource->is_playing());
  EXPECT_TRUE(h.steps->runningAudioSource->is_playing());
  h.gc->Togle_BtnClicked();  // to running again
  EXPECT_FALSE(h.steps->runningAudioSource->is_playing());
}

TEST(Movement, RunAndWalkRaiseTheirFlagAndStartTheirLoop) {
  for (const bool running : {false, true}) {
    PlayerHouse h;
    h.step();
    h.gc->run = running;
    // Both pick flags and the opposite movement flag are raised first, so the comparison proves
    // that Run() lowers them and does not merely find them low.
    h.hands->set_bool("pick", true);
    h.hands->set_bool("left_pick", true);
    h.hands->set_bool(running ? "walk" : "run", true);
    h.gc->Run();
    EXPECT_EQ(flags(*h.hands), (Flags{false, !running, running, false, false})) << show(flags(*h.hands));
    EXPECT_EQ(h.steps->runningAudioSource->is_playing(), running);
    EXPECT_EQ(h.steps->walkAudioSource->is_playing(), !running);
  }
}

TEST(Movement, IdleStopsBothLoopsAndLowersTheMovementFlags) {
  PlayerHouse h;
  h.step();
  h.gc->Run();
  h.gc->Idle();
  EXPECT_EQ(flags(*h.hands), (Flags{true, false, false, false, false}));
  EXPECT_FALSE(h.steps->walkAudioSource->is_playing());
  EXPECT_FALSE(h.steps->runningAudioSource->is_playing());
}

// Each of tools 0..2 picks its flag: owned ones "left_pick", the others "pick".
TEST(Movement, PickRaisesTheFlagOfEachOwnedOrMissingToolThenIdlesASecondLater) {
  // With no tools only "pick" rises, with 0, 1 and 2 only "left_pick", and with tool 1 alone both
  // do. Tools 3 and 4 lie outside the range looked at, so owning them counts as owning none.
  const std::vector<std::set<int>> owned_sets = {{}, {0, 1, 2}, {1}, {3, 4}};
  for (const auto& owned : owned_sets) {
    PlayerHouse h;
    for (int tool : owned) h.own_tool(tool);
    h.step();
    h.gc->Pick();
    const bool any_owned = owned.count(0) || owned.count(1) || owned.count(2);
    const bool any_missing = !(owned.count(0) && owned.count(1) && owned.count(2));
    EXPECT_EQ(flags(*h.hands), (Flags{false, false, false, any_missing, any_owned})) << show(flags(*h.hands));
    h.step(7);  // 0.875 s
    EXPECT_FALSE(h.hands->get_bool("idle"));
    // Seven frames make 0.875 s, just short of the second. Two more make 1.125 s, which is past
    // it.
    h.step(2);
    EXPECT_EQ(flags(*h.hands), (Flags{true, false, false, false, false})) << show(flags(*h.hands));
  }
}

TEST(Movement, PickIdlesOnGameTimeSoAPauseHoldsItBack) {
  PlayerHouse h;
  h.step();
  h.gc->Pick();
  h.world.set_time_scale(0);
  // Twenty frames would be 2.5 s, but at a time scale of 0 they add nothing to the wait. The nine
  // frames after the resume add 1.125 s and end it.
  h.step(20);
  EXPECT_TRUE(h.hands->get_bool("pick"));
  h.world.set_time_scale(1);
  h.step(9);
  EXPECT_FALSE(h.hands->get_bool("pick"));
}

TEST(Movement, WithoutHandsNothingBreaks) {
  PlayerHouse h;
  // The animator is removed before the first frame, so start, update and the three calls all run
  // without one.
  h.gc->animator = nullptr;
  h.step();
  h.gc->Run();
  h.gc->Pick();
  h.gc->Idle();
  h.step(10);
  EXPECT_FALSE(h.steps->walkAudioSource->is_playing());
}

// ---------------------------------------------------------------- timed houses

struct TimedHouse : PlayerHouse {
  ui::Text& label = world.create_object("Time", hud).add_component<ui::Text>();
  // The values are set in the constructor, before any frame, so the countdown begins from the
  // given number of seconds.
  TimedHouse(float seconds, bool clear_on_time, bool time_based) {
    gc->Totaltimefor_Level = seconds;
    gc->IstimeBasedfor_Clear = clear_on_time;
    gc->Time_Based = time_based;
    gc->Time_text = &label;
  }
};

TEST(TimedHouse, ShortTimerIsWonOnTheFirstFrame) {
  // Each value is already at or below the half second at which the timer is won, zero included.
  for (const float seconds : {0.5f, 0.2f, 0.0f}) {
    TimedHouse h(seconds, true, false);
    h.step();
    EXPECT_TRUE(h.gc->MissionAccomplished) << seconds;
    EXPECT_FALSE(h.gc->IstimeBasedfor_Clear) << seconds;
  }
}

TEST(TimedHouse, CountsDownShowingWholeSecondsAndWinsAtHalfASecond) {
  TimedHouse h(2.0f, true, false);
  // 2.0 less one frame of 0.125 is 1.875, shown as "1": the fraction is cut off, not rounded. Ten
  // more frames take off 1.25 and leave 0.625, shown as "0" though the house is not yet won.
  h.step();  // 1.875 left
  EXPECT_EQ(h.label.text, "1");
  EXPECT_FALSE(h.gc->MissionAccomplished);
  h.step(10);  // 0.625 left
  EXPECT_EQ(h.label.text, "0");
  EXPECT_FALSE(h.gc->MissionAccomplished);
  h.step();  // 0.5 left
  EXPECT_TRUE(h.gc->MissionAccomplished);
  EXPECT_FALSE(h.gc->IstimeBasedfor_Clear);
  h.step(4);
  EXPECT_FLOAT_EQ(h.gc->Timer, 0.5f) << "stops counting once won";
}

TEST(TimedHouse, TimeBasedCountdownStopsWithoutWinning) {
  TimedHouse h(1.0f, false, true);
  // Four frames take 1.0 down to 0.5, the same limit as in the other mode, but here only the flag
  // is cleared.
  h.step(4);
  EXPECT_FALSE(h.gc->Time_Based);
  EXPECT_FALSE(h.gc->MissionAccomplished);
  EXPECT_FLOAT_EQ(h.gc->Timer, 0.5f);
}

TEST(TimedHouse, BothFlagsRunTheOneTimerDownTwicePerFrame) {
  TimedHouse h(10.0f, true, true);
  h.step(4);
  // Each flag takes its own 0.125 off in a frame, so four frames remove eight times 0.125, which
  // is 1.0, and leave 9.0.
  EXPECT_FLOAT_EQ(h.gc->Timer, 10.0f - 8 * kFrame);
  EXPECT_EQ(h.label.text, "9");
}

TEST(TimedHouse, NothingCountsWhilePaused) {
  TimedHouse h(10.0f, true, false);
  h.step();
  // One frame has been counted before the time scale drops to 0, and the eight frames after it
  // must leave the timer at 9.875.
  h.world.set_time_scale(0);
  h.step(8);
  EXPECT_FLOAT_EQ(h.gc->Timer, 10.0f - kFrame);
}

}  // namespace
}  // namespace hb::test
