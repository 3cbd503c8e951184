// Timed sequences and delayed calls: which clock each wait counts, when a sequence resumes,
// and what ends it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

// Drives coroutine sequences and delayed calls frame by frame and checks when they go on and what
// ends them. The component writes to its log around its waits, so the log shows how far a sequence
// has got. A test starts a sequence on the fixture's component, steps the world with tw.frames,
// then compares the log or asks a WorldDriver how many sequences still run. The component lives in
// the world, so a test that destroys it or replaces the scene must not read its log afterwards.
class Runner : public Component {
 public:
  std::vector<std::string> log;

  Sequence waits(WaitClock clock, double seconds) {
    log.push_back("begin");
    co_await WaitAwaiter{clock, seconds};
    log.push_back("after");
  }
  Sequence counted(int steps) {
    for (int i = 0; i < steps; ++i) {
      // The wait comes before the push, so starting this logs nothing, and "step 0" appears in the
      // first frame after the start.
      co_await next_frame();
      log.push_back("step " + std::to_string(i));
    }
  }
  Sequence inner() {
    log.push_back("inner begin");
    co_await wait_game(0.5);
    log.push_back("inner end");
  }
  Sequence outer() {
    log.push_back("outer begin");
    co_await inner();
    log.push_back("outer end");
  }
  Sequence switch_self_off() {
    object().set_active(false);
    log.push_back("ran on after switching off");
    // Switching the object off does not unwind the running body. This wait is the point it does
    // not come back from.
    co_await next_frame();
    log.push_back("never");
  }
};

class SequenceTest : public ::testing::Test {
 protected:
  // Members are built in this order: world refers into tw and runner is created in world, so tw
  // has to stay first.
  test::TestWorld tw;
  World& world = tw.world;
  Runner& runner = world.create_object("R").add_component<Runner>();
};

TEST_F(SequenceTest, RunsAtOnceUpToItsFirstWait) {
  runner.start_sequence(runner.waits(WaitClock::game, 1.0));
  EXPECT_EQ(runner.log, (std::vector<std::string>{"begin"}));
}

// Each row: clock, wait, time scale, frame length, frames run, whether it has resumed.
struct WaitCase {
  WaitClock clock;
  double seconds;
  float scale;
  int frames;
  bool resumed;
};

// SequenceTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class WaitClockTest : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitClockTest, ResumesByItsOwnClock) {
  const WaitCase c = GetParam();
  world.set_time_scale(c.scale);
  runner.start_sequence(runner.waits(c.clock, c.seconds));
  tw.frames(c.frames, 0.1f);
  // Two lines, "begin" and "after", mean the wait has ended; a single line means it still holds.
  EXPECT_EQ(runner.log.size() == 2, c.resumed);
}

// Frames last 0.1 s: four give 0.4 s, short of the 0.5 s wait, and six give 0.6 s. At double speed
// three frames already count 0.6 s of game time, while four count just 0.4 s of real time. A zero
// wait still needs one frame, and so does a negative one.
INSTANTIATE_TEST_SUITE_P(Clocks, WaitClockTest,
                         ::testing::Values(WaitCase{WaitClock::game, 0.5, 1, 4, false},
                                           WaitCase{WaitClock::game, 0.5, 1, 6, true},
                                           WaitCase{WaitClock::game, 0.5, 0, 100, false},  // paused
                                           WaitCase{WaitClock::real, 0.5, 0, 6, true},     // ignores pause
                                           WaitCase{WaitClock::game, 0.5, 2, 3, true},     // double speed
                                           WaitCase{WaitClock::real, 0.5, 2, 4, false},
                                           WaitCase{WaitClock::game, 0.0, 1, 0, false},
                                           WaitCase{WaitClock::game, 0.0, 1, 1, true},
                                           WaitCase{WaitClock::real, -1.0, 1, 1, true}));

TEST_F(SequenceTest, ZeroWaitStartedDuringUpdateResumesInTheNextFrame) {
  struct StartsInUpdate : Component {
    Runner* runner = nullptr;
    std::uint64_t started_in = 0;
    void update() override {
      // The guard relies on frame_count being nonzero in the first update; at zero, the second
      // frame would start another sequence and lengthen the log.
      if (started_in) return;
      started_in = time().frame_count;
      runner->start_sequence(runner->waits(WaitClock::game, 0));
    }
  };
  auto& s = world.create_object("S").add_component<StartsInUpdate>();
  s.runner = &runner;
  tw.frames(1);
  EXPECT_EQ(runner.log.size(), 1u);
  tw.frames(1);
  EXPECT_EQ(runner.log.size(), 2u);
}

TEST_F(SequenceTest, OneFrameWaitsStepOncePerFrame) {
  runner.start_sequence(runner.counted(3));
  tw.frames(2);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"step 0", "step 1"}));
  tw.frames(5);
  EXPECT_EQ(runner.log.size(), 3u);
  EXPECT_EQ(WorldDriver(world).running_sequences(), 0u);
}

TEST_F(SequenceTest, NestedSequenceRunsToItsEndBeforeTheOuterGoesOn) {
  runner.start_sequence(runner.outer());
  EXPECT_EQ(runner.log, (std::vector<std::string>{"outer begin", "inner begin"}));
  // 31 frames of 1/60 s make about 0.517 s, one frame past the inner wait of 0.5 s, so rounding in
  // the summed time cannot decide the result.
  tw.frames(31, 1.0f / 60);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(SequenceTest, DeactivatingTheObjectEndsItsSequencesButDisablingDoesNot) {
  runner.start_sequence(runner.counted(10));
  runner.set_enabled(false);
  tw.frames(2);
  EXPECT_EQ(runner.log.size(), 2u);
  runner.object().set_active(false);
  tw.frames(3);
  EXPECT_EQ(runner.log.size(), 2u);
  EXPECT_EQ(WorldDriver(world).running_sequences(), 0u);
  runner.object().set_active(true);
  tw.frames(3);
  EXPECT_EQ(runner.log.size(), 2u);  // it does not come back
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
  runner.object().set_active(false);
  const SequenceHandle h = runner.start_sequence(runner.waits(WaitClock::game, 0));
  EXPECT_FALSE(h.valid());
  // Not even "begin" is logged: calling waits() just creates the coroutine, and it is
  // start_sequence that runs its body.
  EXPECT_TRUE(runner.log.empty());
}

TEST_F(SequenceTest, ASequenceThatSwitchesItsObjectOffRunsToItsNextWaitThenEnds) {
  runner.start_sequence(runner.switch_self_off());
  tw.frames(2);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"ran on after switching off"}));
  EXPECT_EQ(WorldDriver(world).running_sequences(), 0u);
}

TEST_F(SequenceTest, StopByHandleAndStopAllOfAComponent) {
  const SequenceHandle first = runner.start_sequence(runner.counted(5));
  runner.start_sequence(runner.counted(5));
  runner.stop_sequence(first);
  tw.frames(1);
  EXPECT_EQ(runner.log.size(), 1u);
  runner.stop_all_sequences();
  tw.frames(2);
  EXPECT_EQ(runner.log.size(), 1u);
  runner.stop_sequence(first);  // stale handle: harmless
}

TEST_F(SequenceTest, DestroyingTheObjectEndsItsSequences) {
  runner.start_sequence(runner.counted(5));
  world.destroy(runner.object());
  tw.frames(3);
  EXPECT_EQ(WorldDriver(world).running_sequences(), 0u);
}

TEST_F(SequenceTest, DelayedAndRepeatingCallsCountGameTimeAndEndWithTheirComponent) {
  int once = 0;
  int repeated = 0;
  runner.invoke([&] { ++once; }, 0.5);
  runner.invoke_repeating([&] { ++repeated; }, 0.2, 0.2);
  EXPECT_TRUE(runner.is_invoking());
  tw.frames(10, 0.1f);  // one second
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 5);
  world.set_time_scale(0);
  tw.frames(10, 0.1f);
  EXPECT_EQ(repeated, 5);
  world.set_time_scale(1);
  // Deactivation does not end them; destruction does.
  runner.object().set_active(false);
  tw.frames(2, 0.1f);
  // The tenth frame made the fifth call at 1.0 s, and the paused frames added no game time, so two
  // more frames reach 1.2 s, when the sixth is due.
  EXPECT_EQ(repeated, 6);
  world.destroy(runner.object());
  tw.frames(10, 0.1f);
  EXPECT_EQ(repeated, 6);
}

TEST_F(SequenceTest, CancelInvokesStopsOnlyThatComponentsCalls) {
  Runner& other = world.create_object("O").add_component<Runner>();
  int mine = 0;
  int theirs = 0;
  runner.invoke([&] { ++mine; }, 0.1);
  other.invoke([&] { ++theirs; }, 0.1);
  runner.cancel_invokes();
  tw.frames(3, 0.1f);
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(theirs, 1);
  EXPECT_FALSE(other.is_invoking());
}

TEST_F(SequenceTest, ASceneLoadEndsTheOldScenesSequences) {
  // A hundred steps cannot run out in two frames, so a count of zero must come from the load.
  runner.start_sequence(runner.counted(100));
  world.request_scene_load({1, "House01"}, [](World&) { return true; });
  tw.frames(2);
  EXPECT_EQ(WorldDriver(world).running_sequences(), 0u);
}

}  // namespace
}  // namespace hb
