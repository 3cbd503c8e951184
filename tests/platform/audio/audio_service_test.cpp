// The Audio service: what reaches the output, and the captions of what is heard.
#include <gtest/gtest.h>

#include "platform/input/player_settings.h"
#include "tests/platform/audio/audio_fixture.h"

namespace hb {
namespace {

using test::kStep;
using test::make_clip;
using Strings = std::vector<std::string>;

// Tests what the Audio service sends to its output and which captions it reports. AudioSources
// hold the playback state; in a frame's late work the service mirrors them to a RecordingOutput,
// which notes each voice in the fixture's map under numbers counted from 1. Tests therefore call
// step() before looking at voices, while captions can be read at once without a frame. Each step
// is a quarter of a second.
class AudioServiceTest : public ::testing::Test {
 protected:
  AudioServiceTest() : audio(install_audio(world, std::make_unique<test::RecordingOutput>(voices))) {}

  // The clip may be left out for sources that only play one-shots.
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

  // The output keeps a reference to this map, so it is declared before the world and destroyed
  // after it. The order also matters at the start: audio is built from both voices and world.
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
  // The reference stays good across later steps, because a std::map does not move its elements.
  // That lets the test watch the same voice turn to stopped.
  const test::RecordedVoice& v = only_voice();
  EXPECT_EQ(v.file, "door_open.wav");
  EXPECT_FLOAT_EQ(v.volume, 0.5f);
  EXPECT_FALSE(v.loop);
  EXPECT_FALSE(v.stopped);
  // Real time reaches 0.5 here, the full length of the clip.
  step();
  EXPECT_TRUE(v.stopped);
  EXPECT_EQ(audio.output_voices(), 0u);
}

TEST_F(AudioServiceTest, StopRestartAndOneShotsEachHaveTheirOwnVoice) {
  AudioSource& s = source("Steps", make_clip(0.5f, "[footsteps]", "walk"));
  s.loop = true;
  s.play();
  // The looping clip gets voice 1 and this one-shot voice 2, the numbers used below.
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
  // Muted before it starts, so the flag has to arrive with start_voice and not by a later change.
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
  // Marks the object to be kept through the scene load, so its voice must go on without a restart.
  survivor.object().set_survives_load(true);
  old_scene.play();
  survivor.play();
  step();
  // The callback builds nothing and reports success; the load takes place during the next frame.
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
  // Captions come in the order the sounds were started: the door was created first but played
  // second.
  EXPECT_EQ(audio.active_captions(), (Strings{"[footsteps]", "[door creaks open]"}));
  world.set_time_scale(0);  // captions follow real time like the sounds
  step();
  EXPECT_EQ(audio.active_captions(), (Strings{"[footsteps]", "[door creaks open]"}));
  // At 0.5 seconds the door's clip has run out, while the looping footsteps keep their caption.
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
  // Two sources sound the same bark at once, yet its caption must be listed a single time.
  b.play_one_shot(bark);
  a.play_one_shot(make_clip(1.0f, ""));  // no caption: nothing to show
  quiet.set_mute(true);
  quiet.play();
  EXPECT_EQ(audio.active_captions(), Strings{"[dog barks]"});
  quiet.set_mute(false);
  // Unmuted but at volume 0 the phone is still not heard, so either setting alone hides the
  // caption.
  quiet.volume = 0;
  EXPECT_EQ(audio.active_captions(), Strings{"[dog barks]"});
  quiet.volume = 1;
  EXPECT_EQ(audio.active_captions(), (Strings{"[dog barks]", "[phone rings]"}));
}

TEST(AudioInstall, OneServicePerWorld) {
  test::TestWorld tw;
  Audio& first = install_audio(tw.world);
  // A second install without an output returns the service that is already there.
  EXPECT_EQ(&install_audio(tw.world), &first);
  std::map<AudioOutput::Voice, test::RecordedVoice> voices;
  // Here an output is handed over that the existing service could not take on, so the call throws
  // instead of dropping it unnoticed.
  EXPECT_THROW(install_audio(tw.world, std::make_unique<test::RecordingOutput>(voices)), std::logic_error);
}

// The player's volumes reach what is playing within a frame: master on everything, music on
// music clips, effects on the rest; a volume of 0 silences without stopping.
TEST_F(AudioServiceTest, ThePlayersVolumesMixIntoTheOutput) {
  // make_clip returns a pointer to const, so the clip is copied to set its music flag.
  auto music_clip = std::make_shared<AudioClip>(*make_clip(10.0f, "[Music] calm", "music"));
  music_clip->music = true;
  AudioSource& music = source("Music", music_clip);
  AudioSource& steps = source("Steps", make_clip(10.0f, "[You] footsteps", "walk"));
  music.volume = 0.5f;
  music.play();
  steps.play();
  step();
  ASSERT_EQ(voices.size(), 2u);
  // Nothing has been set in the preferences yet, so the source's own volume passes through
  // unchanged: the defaults count as full volume.
  EXPECT_FLOAT_EQ(voices.at(1).volume, 0.5f);
  EXPECT_FLOAT_EQ(voices.at(2).volume, 1.0f);
  tw.prefs.set_int(kMasterVolumeKey, 50);
  tw.prefs.set_int(kMusicVolumeKey, 40);
  tw.prefs.set_int(kEffectsVolumeKey, 0);
  step();
  EXPECT_FLOAT_EQ(voices.at(1).volume, 0.1f);  // 0.5 x 50% x 40%
  EXPECT_FLOAT_EQ(voices.at(2).volume, 0.0f);
  EXPECT_FALSE(voices.at(2).stopped) << "turned down, not stopped";
  // The mix can also be asked for directly, and it must agree with what the output was given.
  EXPECT_FLOAT_EQ(audio.mixed_volume(steps, *steps.clip), 0.0f);
  tw.prefs.set_int(kMasterVolumeKey, 900);  // a damaged store reads within range
  tw.prefs.set_int(kEffectsVolumeKey, 100);
  step();
  EXPECT_FLOAT_EQ(voices.at(2).volume, 1.0f);
}

// A warning caption carries where its source stands, for the window's arrow.
TEST_F(AudioServiceTest, WarningCaptionsSayWhereTheyComeFrom) {
  auto bark = std::make_shared<AudioClip>(*make_clip(1.0f, "[Dog] barks"));
  bark->warning = true;
  AudioSource& dog = source("Dog");
  dog.transform().set_position({4, 0, -2});
  dog.play_one_shot(bark);
  AudioSource& door = source("Door", make_clip(1.0f, "[Door] shuts"));
  door.play();
  const std::vector<HeardCaption> heard = audio.heard_captions();
  ASSERT_EQ(heard.size(), 2u);
  // Compares text, warning flag and position together; the position is that of the object the
  // source sits on.
  EXPECT_EQ(heard[0], (HeardCaption{"[Dog] barks", true, {4, 0, -2}}));
  EXPECT_FALSE(heard[1].warning);
}

TEST(Bearing, DegreesFromStraightAheadSeenFromAbove) {
  struct Case {
    glm::vec3 forward;
    glm::vec3 sound;
    float degrees;
  };
  // Positive angles lie to the right and negative ones to the left. Facing +z, a sound at +x gives
  // 90 and one at -x gives -90. The listener stands at the origin, so the sound's position is also
  // its offset.
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 5}, 0},      {{0, 0, 1}, {5, 0, 0}, 90},    {{0, 0, 1}, {-5, 0, 0}, -90},
      {{0, 0, 1}, {0, 0, -5}, 180},   {{1, 0, 0}, {0, 0, -5}, 90},   // facing +x, -z is on the right
      {{0, -1, 1}, {0, 3, 5}, 0},     // looking down and a sound up high: only the yaw counts
      {{0, 0, 1}, {0, 0, 0}, 0},      // at the listener: no direction, straight ahead
  };
  for (const Case& c : cases) {
    const float b = bearing_degrees({0, 0, 0}, c.forward, c.sound);
    // Straight behind is both 180 and -180, and either sign is accepted; other angles are compared
    // with their sign.
    EXPECT_NEAR(std::abs(b) == 180.0f ? 180.0f : b, c.degrees, 1e-3f)
        << c.sound.x << "," << c.sound.z << " facing " << c.forward.x << "," << c.forward.z;
  }
}

}  // namespace
}  // namespace hb
