// The Audio service: what reaches the output, and the captions of what is heard.
#include <gtest/gtest.h>

#include "tests/platform/audio/audio_fixture.h"

namespace hb {
namespace {

using test::kStep;
using test::make_clip;
using Strings = std::vector<std::string>;

class AudioServiceTest : public ::testing::Test {
 protected:
  AudioServiceTest() : audio(install_audio(world, std::make_unique<test::RecordingOutput>(voices))) {}

  AudioSource& source(const std::string& name, std::shared_ptr<const AudioClip> clip = nullptr) {
    AudioSource& s = world.create_object(name).add_component<AudioSource>();
    s.clip = std::move(clip);
    return s;
  }
  void step(int n = 1) { tw.frames(n, kStep); }
  const test::RecordedVoice& only_voice() {
    EXPECT_EQ(voices.size(), 1u);
    return voices.begin()->second;
  }

  std::map<AudioOutput::Voice, test::RecordedVoice> voices;
  test::TestWorld tw;
  World& world = tw.world;
  Audio& audio;
};

TEST_F(AudioServiceTest, APlayedClipReachesTheOutputAndLeavesItWhenItEnds) {
  AudioSource& s = source("Door", make_clip(0.5f, "[door creaks open]", "door_open"));
  s.volume = 0.5f;
  s.play();
  EXPECT_TRUE(voices.empty());  // mirrored in the frame's late work
  step();
  const test::RecordedVoice& v = only_voice();
  EXPECT_EQ(v.file, "door_open.wav");
  EXPECT_FLOAT_EQ(v.volume, 0.5f);
  EXPECT_FALSE(v.loop);
  EXPECT_FALSE(v.stopped);
  step();
  EXPECT_TRUE(v.stopped);
  EXPECT_EQ(audio.output_voices(), 0u);
}

TEST_F(AudioServiceTest, StopRestartAndOneShotsEachHaveTheirOwnVoice) {
  AudioSource& s = source("Steps", make_clip(0.5f, "[footsteps]", "walk"));
  s.loop = true;
  s.play();
  s.play_one_shot(make_clip(2.0f, "", "drop"));
  step();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_TRUE(voices.at(1).loop);
  s.play();  // a restart is a new voice
  step();
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_TRUE(voices.at(1).stopped);
  EXPECT_FALSE(voices.at(2).stopped);  // the one-shot goes on
  s.stop();
  step();
  for (const auto& [id, v] : voices) EXPECT_TRUE(v.stopped) << id;
}

TEST_F(AudioServiceTest, MuteAndVolumeChangesReachPlayingVoices) {
  AudioSource& s = source("Music", make_clip(10.0f, "[calm music]", "music"));
  s.set_mute(true);
  s.play();
  step();
  EXPECT_TRUE(only_voice().muted);
  s.set_mute(false);
  s.volume = 2.0f;  // the output gets 0..1
  step();
  EXPECT_FALSE(only_voice().muted);
  EXPECT_FLOAT_EQ(only_voice().volume, 1.0f);
  s.mute = true;  // a scene or inspector writing the field works too
  step();
  EXPECT_TRUE(only_voice().muted);
}

TEST_F(AudioServiceTest, ADestroyedSourceFallsSilent) {
  AudioSource& s = source("Radio", make_clip(5.0f, "", "radio"));
  s.play();
  step();
  world.destroy(s.object());
  step();  // removed at the end of this frame
  step();
  EXPECT_TRUE(only_voice().stopped);
}

TEST_F(AudioServiceTest, ASceneLoadSilencesTheOldSceneButNotSurvivors) {
  AudioSource& old_scene = source("Radio", make_clip(5.0f, "", "radio"));
  AudioSource& survivor = source("Menu music", make_clip(5.0f, "", "menu"));
  survivor.object().set_survives_load(true);
  old_scene.play();
  survivor.play();
  step();
  world.request_scene_load(SceneInfo{1, "House"}, [](World&) { return true; });
  step();
  EXPECT_TRUE(voices.at(1).stopped);
  EXPECT_FALSE(voices.at(2).stopped);
}

TEST_F(AudioServiceTest, CaptionsAppearWhileHeardAndGoWhenTheSoundEnds) {
  AudioSource& door = source("Door", make_clip(0.5f, "[door creaks open]"));
  AudioSource& steps = source("Steps", make_clip(0.5f, "[footsteps]"));
  steps.loop = true;
  EXPECT_EQ(audio.active_captions(), Strings{});
  steps.play();
  door.play();
  EXPECT_EQ(audio.active_captions(), (Strings{"[footsteps]", "[door creaks open]"}));
  world.set_time_scale(0);  // captions follow real time like the sounds
  step();
  EXPECT_EQ(audio.active_captions(), (Strings{"[footsteps]", "[door creaks open]"}));
  step();
  EXPECT_EQ(audio.active_captions(), Strings{"[footsteps]"});
  steps.stop();
  EXPECT_EQ(audio.active_captions(), Strings{});
}

TEST_F(AudioServiceTest, CaptionsShowWhatIsHeardOnceEach) {
  AudioSource& a = source("A");
  AudioSource& b = source("B");
  AudioSource& quiet = source("Quiet", make_clip(1.0f, "[phone rings]"));
  auto bark = make_clip(1.0f, "[dog barks]");
  a.play_one_shot(bark);
  b.play_one_shot(bark);
  a.play_one_shot(make_clip(1.0f, ""));  // no caption: nothing to show
  quiet.set_mute(true);
  quiet.play();
  EXPECT_EQ(audio.active_captions(), Strings{"[dog barks]"});
  quiet.set_mute(false);
  quiet.volume = 0;
  EXPECT_EQ(audio.active_captions(), Strings{"[dog barks]"});
  quiet.volume = 1;
  EXPECT_EQ(audio.active_captions(), (Strings{"[dog barks]", "[phone rings]"}));
}

TEST(AudioInstall, OneServicePerWorld) {
  test::TestWorld tw;
  Audio& first = install_audio(tw.world);
  EXPECT_EQ(&install_audio(tw.world), &first);
  std::map<AudioOutput::Voice, test::RecordedVoice> voices;
  EXPECT_THROW(install_audio(tw.world, std::make_unique<test::RecordingOutput>(voices)), std::logic_error);
}

}  // namespace
}  // namespace hb
