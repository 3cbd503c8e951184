// Shared pieces of the audio tests: clips made in memory and an output that records what
// the Audio service asked of it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "tests/platform/test_world.h"

namespace hb::test {

inline std::shared_ptr<const AudioClip> make_clip(float length, std::string caption = {}, std::string file = {}) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = file.empty() ? "sounds/test" : file;
  clip->length = length;
  clip->caption = std::move(caption);
  clip->file = file.empty() ? "test.wav" : file + ".wav";
  return clip;
}

struct RecordedVoice {
  std::string file;
  float volume = 0;
  bool loop = false;
  bool muted = false;
  bool stopped = false;
};

class RecordingOutput final : public AudioOutput {
 public:
  explicit RecordingOutput(std::map<Voice, RecordedVoice>& voices) : voices_(voices) {}
  Voice start_voice(const std::string& file, float volume, bool loop, bool muted) override {
    voices_[++last_] = RecordedVoice{file, volume, loop, muted, false};
    return last_;
  }
  void stop_voice(Voice voice) override { voices_.at(voice).stopped = true; }
  void set_mute(Voice voice, bool muted) override { voices_.at(voice).muted = muted; }
  void set_volume(Voice voice, float volume) override { voices_.at(voice).volume = volume; }

 private:
  std::map<Voice, RecordedVoice>& voices_;
  Voice last_ = kNoVoice;
};

// Frames of a quarter second: a sum of them is exact in binary, so the tests can stand on a
// clip's last instant.
constexpr float kStep = 0.25f;

}  // namespace hb::test
