// AudioSource playback state: exact ends on real time, one-shots, loops, stop, enabling.
#include <gtest/gtest.h>

#include "tests/platform/audio/audio_fixture.h"

namespace hb {
namespace {

using test::kStep;
using test::make_clip;

// Tests the playback state kept by an AudioSource: when its clip and one-shots end, and what play,
// stop, mute, enabling and deactivating do to them. The world is moved on in steps of a quarter
// second, and the ends are judged by real time, not game time. is_playing() speaks for the main
// clip alone, while is_sounding() includes one-shots. The tests read the source itself and not an
// output; the last one runs without the Audio service.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() { install_audio(world); }

  AudioSource& source_with(std::shared_ptr<const AudioClip> clip, bool loop = false) {
    AudioSource& s = world.create_object("Speaker").add_component<AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
  void step(int n = 1) { tw.frames(n, kStep); }
  // Real time, which runs on when the time scale is 0.
  double now() const { return world.time().real_time; }

  test::TestWorld tw;
  World& world = tw.world;
};

// A clip of length L started at t sounds while t <= now < t + L.
TEST_F(AudioSourceTest, IsPlayingEndsExactlyWhenTheClipHasRunItsLength) {
  struct Case {
    float length;
    float time_scale;
  };
  // The 0.3 case ends between two frames: started at 0.5 it ends at 0.8, so it still plays at 0.75
  // and is over at 1.0. The cases with time scale 0 show that game time plays no part.
  for (const Case c : {Case{1.0f, 1.0f}, Case{1.0f, 0.0f}, Case{0.5f, 1.0f}, Case{1.75f, 0.0f}, Case{0.3f, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << ", time scale " << c.time_scale);
    // A fresh world for each case, so the clock starts at zero and the time scale of one case does
    // not reach the next.
    test::TestWorld local;
    World& w = local.world;
    install_audio(w);
    w.set_time_scale(c.time_scale);
    // Starts the clip at 0.5 and not at zero, so that a length mistaken for an end time would
    // show.
    local.frames(2, kStep);
    AudioSource& s = w.create_object("Speaker").add_component<AudioSource>();
    s.clip = make_clip(c.length);
    s.play();
    const double end = w.time().real_time + c.length;
    // Stops one frame short of the end. For a length of 1 the end is 1.5: the loop checks 0.75,
    // 1.0 and 1.25, and the step after it lands on 1.5.
    while (w.time().real_time + kStep < end) {
      local.frames(1, kStep);
      EXPECT_TRUE(s.is_playing()) << "at " << w.time().real_time;
    }
    local.frames(1, kStep);  // first frame at or past the end
    EXPECT_GE(w.time().real_time, end);
    EXPECT_FALSE(s.is_playing()) << "at " << w.time().real_time;
  }
}

TEST_F(AudioSourceTest, TheLastInstantIsPlayingAndTheEndIsNot) {
  AudioSource& s = source_with(make_clip(1.0f));
  step();
  s.play();  // at 0.25
  // Three steps lead from 0.25 to 1.0, one frame before the end at 1.25.
  step(3);
  EXPECT_DOUBLE_EQ(now(), 1.0);
  EXPECT_TRUE(s.is_playing());
  step();
  EXPECT_DOUBLE_EQ(now(), 1.25);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSourceTest, GameTimeStandingStillDoesNotHoldASoundBack) {
  AudioSource& s = source_with(make_clip(1.0f));
  world.set_time_scale(0);
  s.play();
  // Four steps make one second of real time, the whole clip, while game time stays at 0.
  step(4);
  EXPECT_EQ(world.time().game_time, 0.0);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromTheBeginning) {
  AudioSource& s = source_with(make_clip(1.0f));
  s.play();
  step(3);
  s.play();  // at 0.75: now ends at 1.75, not 1.0
  step(1);
  EXPECT_TRUE(s.is_playing());
  step(2);
  EXPECT_TRUE(s.is_playing());  // 1.5
  step(1);
  EXPECT_FALSE(s.is_playing());  // 1.75
  // A finished clip also leaves the list of voices, not just is_playing().
  EXPECT_EQ(s.voices().size(), 0u);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
  AudioSource& s = source_with(make_clip(1.0f));
  s.play();
  s.play_one_shot(make_clip(0.5f));
  step();
  s.play_one_shot(make_clip(0.5f));  // overlaps the first one-shot
  // The clip and both one-shots are counted. The second one-shot started at 0.25, so it runs until
  // 0.75.
  EXPECT_EQ(s.voices().size(), 3u);
  step();
  EXPECT_EQ(s.voices().size(), 2u);  // the first one-shot has run out at 0.5
  EXPECT_TRUE(s.is_playing());
  // At 1.0 the clip has ended as well, and nothing sounds any more.
  step(2);
  EXPECT_FALSE(s.is_playing());
  EXPECT_FALSE(s.is_sounding());
}

TEST_F(AudioSourceTest, OneShotsNeitherCountAsPlayingNorCutTheClip) {
  AudioSource& s = source_with(make_clip(1.0f));
  s.play_one_shot(make_clip(2.0f));
  EXPECT_FALSE(s.is_playing());
  EXPECT_TRUE(s.is_sounding());
  s.play();
  step(2);
  // Started at 0.5 and over by 0.75, this short sound must neither end the clip early nor make it
  // last longer.
  s.play_one_shot(make_clip(0.25f));
  EXPECT_TRUE(s.is_playing());
  step(2);
  EXPECT_FALSE(s.is_playing());  // the clip ended on its own time
  EXPECT_TRUE(s.is_sounding());  // the long one-shot still sounds
}

TEST_F(AudioSourceTest, ALoopPlaysOnUntilStopped) {
  AudioSource& s = source_with(make_clip(0.5f), true);
  s.play();
  // Ten seconds, or twenty runs of the clip.
  step(40);
  EXPECT_TRUE(s.is_playing());
  s.stop();
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSourceTest, LoopIsTakenWhenTheClipStarts) {
  AudioSource& s = source_with(make_clip(0.5f), true);
  s.play();
  // Changing the field has no effect on the sound already playing; two seconds later it still
  // loops. The next play() picks up the new value and ends after one run.
  s.loop = false;
  step(8);
  EXPECT_TRUE(s.is_playing());
  s.play();
  step(2);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
  AudioSource& s = source_with(make_clip(1.0f));
  s.play();
  s.play_one_shot(make_clip(1.0f));
  s.play_one_shot(make_clip(1.0f));
  s.stop();
  EXPECT_FALSE(s.is_playing());
  EXPECT_FALSE(s.is_sounding());
  // A frame later nothing may have come back.
  step();
  EXPECT_FALSE(s.is_sounding());
}

TEST_F(AudioSourceTest, PlayOnEnableStartsTheClipEachTimeTheSourceIsEnabled) {
  Object& o = world.create_object("Speaker");
  // Made inactive before the source is added, so the clip and play_on_enable are in place when the
  // source is first enabled.
  o.set_active(false);
  AudioSource& s = o.add_component<AudioSource>();
  s.clip = make_clip(1.0f);
  s.play_on_enable = true;
  EXPECT_FALSE(s.is_playing());
  o.set_active(true);
  EXPECT_TRUE(s.is_playing());
  // The clock is at 0.5 when the source is switched off and on, which moves the end from 1.0 to
  // 1.5.
  step(2);
  s.set_enabled(false);
  s.set_enabled(true);  // from the beginning again: ends at 1.5
  step(3);
  EXPECT_TRUE(s.is_playing());
  step();
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioSourceTest, EnablingPlaysNothingWithoutPlayOnEnableOrWithoutAClip) {
  for (const bool with_clip : {false, true}) {
    Object& o = world.create_object("Speaker");
    o.set_active(false);
    AudioSource& s = o.add_component<AudioSource>();
    s.play_on_enable = !with_clip;  // with a clip but not asked; asked but no clip
    if (with_clip) s.clip = make_clip(1.0f);
    o.set_active(true);
    EXPECT_FALSE(s.is_sounding()) << "with clip " << with_clip;
  }
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsEverything) {
  enum class Off { disable_source, deactivate_object, deactivate_parent };
  // Each way of switching off gets its own objects. The clip loops and the one-shot lasts five
  // seconds, so silence can only come from the stop and not from a sound that ran out.
  for (const Off off : {Off::disable_source, Off::deactivate_object, Off::deactivate_parent}) {
    Object& parent = world.create_object("Room");
    Object& o = world.create_object("Speaker", &parent);
    AudioSource& s = o.add_component<AudioSource>();
    s.clip = make_clip(0.5f);
    s.loop = true;
    s.play();
    s.play_one_shot(make_clip(5.0f));
    if (off == Off::disable_source) s.set_enabled(false);
    if (off == Off::deactivate_object) o.set_active(false);
    if (off == Off::deactivate_parent) parent.set_active(false);
    EXPECT_FALSE(s.is_sounding()) << static_cast<int>(off);
    // Coming back does not resume what was stopped.
    s.set_enabled(true);
    o.set_active(true);
    parent.set_active(true);
    step();
    EXPECT_FALSE(s.is_sounding()) << static_cast<int>(off);
  }
}

TEST_F(AudioSourceTest, AnInactiveOrDisabledSourceDoesNotStart) {
  // play() and play_one_shot() on a disabled source are ignored, not saved up for later.
  AudioSource& s = source_with(make_clip(1.0f));
  s.set_enabled(false);
  s.play();
  s.play_one_shot(make_clip(1.0f));
  EXPECT_FALSE(s.is_sounding());
  AudioSource& t = source_with(make_clip(1.0f));
  t.object().set_active(false);
  t.play();
  EXPECT_FALSE(t.is_sounding());
}

TEST_F(AudioSourceTest, NullClipsPlayNothing) {
  // Neither call may fail on a null clip; the source just stays silent.
  AudioSource& s = source_with(nullptr);
  s.play();
  s.play_one_shot(nullptr);
  EXPECT_FALSE(s.is_sounding());
}

TEST_F(AudioSourceTest, MuteKeepsTime) {
  AudioSource& s = source_with(make_clip(1.0f));
  s.set_mute(true);
  s.play();
  // Three muted steps use up 0.75 of the clip, so one more after unmuting ends it.
  step(3);
  EXPECT_TRUE(s.is_playing());
  s.set_mute(false);
  step();
  EXPECT_FALSE(s.is_playing());  // the muted stretch counted
}

// Uses a plain TEST and its own world, because the fixture would install the Audio service. The
// source has to keep time and drop finished one-shots by itself.
TEST(AudioSourceWithoutService, KeepsItsStateAndPrunesOneShots) {
  test::TestWorld tw;
  AudioSource& s = tw.world.create_object("Speaker").add_component<AudioSource>();
  s.clip = make_clip(1.0f);
  s.play();
  for (int i = 0; i < 20; ++i) {
    // Each one-shot lasts a single frame, so old ones run out as new ones come in. Twenty are
    // started, and a list that was never pruned would hold them all.
    s.play_one_shot(make_clip(0.25f));
    tw.frames(1, kStep);
  }
  EXPECT_LE(s.voices().size(), 2u);
  EXPECT_FALSE(s.is_playing());
  // By now five seconds have passed and the first run is long over; play() must still start a new
  // one.
  s.play();
  EXPECT_TRUE(s.is_playing());
}

}  // namespace
}  // namespace hb
