// The window's SDL2_mixer output (the audio team's), driven the way the window drives it, on
// SDL's dummy audio driver, which plays in real time without a sound card: voices start on
// channels of their own, a stopped voice gives its channel back, a stale voice number never
// touches the voice that took its channel, and a broken file is silence.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <SDL2/SDL_mixer.h>

#include <fstream>
#include <stdexcept>

#include "platform/backend/sdl/mixer_output.h"
#include "tests/platform/audio/wav_fixture.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {

class MixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    try {
      mixer = std::make_unique<MixerOutput>();
    } catch (const std::runtime_error& e) {
      GTEST_SKIP() << "no SDL audio here: " << e.what();
    }
    std::ofstream(long_wav, std::ios::binary) << test::wav(22050 * 5);  // five seconds
  }

  static int playing() { return Mix_Playing(-1); }

  test::TempDir dir;
  std::string long_wav = (dir / "hum.wav").string();
  std::unique_ptr<MixerOutput> mixer;
};

TEST_F(MixerOutputTest, VoicesPlayOnTheirOwnChannelsUntilStopped) {
  const AudioOutput::Voice a = mixer->start_voice(long_wav, 1.0f, false, false);
  const AudioOutput::Voice b = mixer->start_voice(long_wav, 0.5f, true, true);
  ASSERT_NE(a, AudioOutput::kNoVoice);
  ASSERT_NE(b, AudioOutput::kNoVoice);
  EXPECT_NE(a, b);
  EXPECT_EQ(playing(), 2);
  mixer->set_mute(b, false);
  mixer->set_volume(a, 0.2f);
  mixer->stop_voice(a);
  EXPECT_EQ(playing(), 1);
  mixer->stop_voice(a);  // twice is harmless
  mixer->stop_voice(b);
  EXPECT_EQ(playing(), 0);
}

TEST_F(MixerOutputTest, AStaleVoiceNeverStopsTheVoiceOnItsOldChannel) {
  const AudioOutput::Voice first = mixer->start_voice(long_wav, 1.0f, false, false);
  mixer->stop_voice(first);
  const AudioOutput::Voice second = mixer->start_voice(long_wav, 1.0f, false, false);  // the same channel
  mixer->stop_voice(first);
  mixer->set_mute(first, true);
  EXPECT_EQ(playing(), 1);
  mixer->stop_voice(second);
  EXPECT_EQ(playing(), 0);
}

TEST_F(MixerOutputTest, MoreVoicesThanChannelsOpenMore) {
  std::vector<AudioOutput::Voice> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(mixer->start_voice(long_wav, 1.0f, true, false));
  for (AudioOutput::Voice v : voices) EXPECT_NE(v, AudioOutput::kNoVoice);
  EXPECT_EQ(playing(), 40);
}

TEST_F(MixerOutputTest, AnUnreadableFileIsSilenceNotAFailure) {
  std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF....not a wave";
  EXPECT_EQ(mixer->start_voice((dir / "broken.wav").string(), 1.0f, false, false), AudioOutput::kNoVoice);
  EXPECT_EQ(mixer->start_voice((dir / "absent.wav").string(), 1.0f, false, false), AudioOutput::kNoVoice);
  EXPECT_EQ(playing(), 0);
  EXPECT_NE(mixer->start_voice(long_wav, 1.0f, false, false), AudioOutput::kNoVoice);
}

}  // namespace
}  // namespace hb
