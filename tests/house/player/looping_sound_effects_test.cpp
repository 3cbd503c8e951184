// The footstep loops: a start only while sound is on, mutes that swap either way, a loop
// already playing left alone, and the stops.
#include <gtest/gtest.h>

#include "house/player/looping_sound_effects.h"
#include "state/keys.h"
#include "tests/platform/test_world.h"

namespace hb::test::hud {
namespace {

// Sets up a player with the footstep component and two looping sources, handed over by pointer,
// and checks what each start and stop does to playing state and mutes. Starting one loop leaves
// the other playing but muted, so playing and audible are checked apart. Whether a loop went on or
// began anew is told by the id of its voice, which changes on a restart.
class FootstepLoops : public ::testing::Test {
 protected:
  FootstepLoops() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sounds/steps";
    clip->length = 0.5f;
    for (AudioSource* s : {&run, &walk}) {
      s->clip = clip;
      s->loop = true;
    }
    steps.runningAudioSource = &run;
    steps.walkAudioSource = &walk;
  }

  // Each initialiser uses a member declared above it, so this order must be kept. The constructor
  // body runs last, when all the references are bound.
  TestWorld tw;
  Object& player = tw.world.create_object("Player");
  Looping_soundEffects& steps = player.add_component<Looping_soundEffects>();
  AudioSource& run = player.add_component<AudioSource>();
  AudioSource& walk = player.add_component<AudioSource>();
};

TEST_F(FootstepLoops, StartingALoopUnmutesItAndMutesTheOther) {
  steps.PlayRun();
  EXPECT_TRUE(run.is_playing());
  EXPECT_FALSE(walk.is_playing());
  EXPECT_FALSE(run.mute);
  EXPECT_TRUE(walk.mute);

  steps.Play_Walk();
  EXPECT_TRUE(walk.is_playing());
  EXPECT_TRUE(run.is_playing()) << "the running loop goes on, muted";
  EXPECT_TRUE(run.mute);
  EXPECT_FALSE(walk.mute);
}

TEST_F(FootstepLoops, ALoopAlreadyPlayingChangesNothingNotEvenTheMutes) {
  steps.PlayRun();
  tw.seconds(0.75);
  // The mutes are set to the opposite of what PlayRun leaves, so a second call that touched them
  // would be noticed.
  run.set_mute(true);
  walk.set_mute(false);
  const auto voice = run.voices().front().id;
  steps.PlayRun();
  EXPECT_TRUE(run.mute);
  EXPECT_FALSE(walk.mute);
  EXPECT_EQ(run.voices().front().id, voice) << "not restarted";
}

TEST_F(FootstepLoops, WithSoundOffNothingStartsButTheMutesStillSwitch) {
  // A stored value of 1 means sound off here. The mutes must follow the mode all the same.
  tw.prefs.set_int(keys::kSFX, 1);
  steps.PlayRun();
  EXPECT_FALSE(run.is_playing());
  EXPECT_FALSE(run.mute);
  EXPECT_TRUE(walk.mute);
  steps.Play_Walk();
  EXPECT_FALSE(walk.is_playing());
  EXPECT_FALSE(walk.mute);
  EXPECT_TRUE(run.mute);
}

TEST_F(FootstepLoops, StopsStopTheirSources) {
  struct Case {
    const char* what;
    void (*op)(Looping_soundEffects&);
    bool run_left, walk_left;
  };
  const Case cases[] = {
      {"PausSound", [](Looping_soundEffects& l) { l.PausSound(); }, false, false},
      {"NoWalking", [](Looping_soundEffects& l) { l.NoWalking(); }, false, false},
      {"Stop_Walking_Sound", [](Looping_soundEffects& l) { l.Stop_Walking_Sound(); }, true, false},
      {"Stop_Running_Sound", [](Looping_soundEffects& l) { l.Stop_Running_Sound(); }, false, true},
      {"walking", [](Looping_soundEffects& l) { l.walking(); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both starts are needed: the second mutes the running loop but leaves it playing, so each
    // case begins with both sources on. The PausSound at the end clears them for the next case.
    steps.PlayRun();
    steps.Play_Walk();
    c.op(steps);
    EXPECT_EQ(run.is_playing(), c.run_left);
    EXPECT_EQ(walk.is_playing(), c.walk_left);
    steps.PausSound();
  }
}

// Stopping the loop of the mode being entered makes the next start play it from its start.
TEST_F(FootstepLoops, AStoppedLoopRestartsFromItsBeginning) {
  steps.PlayRun();
  // Moves the clock on, so that a voice begun now has a different start time from the first one.
  tw.seconds(0.75);
  const auto first = run.voices().front().id;
  steps.Stop_Running_Sound();
  steps.PlayRun();
  ASSERT_FALSE(run.voices().empty());
  EXPECT_NE(run.voices().front().id, first);
  // No frame has run since the restart, so the new voice must carry the present real time.
  EXPECT_EQ(run.voices().front().start, tw.world.time().real_time);
}

TEST_F(FootstepLoops, MissingSourcesAreSkipped) {
  Looping_soundEffects& bare = tw.world.create_object("Bare").add_component<Looping_soundEffects>();
  bare.PlayRun();
  bare.Play_Walk();
  bare.PausSound();
  bare.Stop_Running_Sound();
  // Only the running source is set, and the walking one stays null, so the start has no twin to
  // mute.
  bare.runningAudioSource = &run;
  bare.PlayRun();
  EXPECT_TRUE(run.is_playing()) << "a loop plays without its twin";
}

}  // namespace
}  // namespace hb::test::hud
