// The window's sound: an AudioOutput on SDL2_mixer. Each voice is one mixer channel; the
// channel count grows when every channel is busy, up to a ceiling past which a voice is
// dropped (silence, never an error in play). Built with the window backend, not into the
// headless engine library.
// May touch: SDL2 audio and SDL2_mixer, the log.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"

struct Mix_Chunk;

namespace hb {

class MixerOutput final : public AudioOutput {
 public:
  // Opens the audio device; throws std::runtime_error with SDL's message when it cannot,
  // so the caller can fall back to silence.
  MixerOutput();
  ~MixerOutput() override;
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  Voice start_voice(const std::string& file, float volume, bool loop, bool muted) override;
  void stop_voice(Voice voice) override;
  void set_mute(Voice voice, bool muted) override;
  void set_volume(Voice voice, float volume) override;

 private:
  struct Playing {
    int channel;
    float volume;
    bool muted;
  };

  Mix_Chunk* chunk_for(const std::string& file);
  // A channel playing nothing, growing the channel count if needed; -1 when at the ceiling.
  int free_channel();
  // True while the channel still plays this voice rather than a later one.
  bool owns(Voice voice, const Playing& p) const;
  void apply_volume(const Playing& p) const;

  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file failed once, do not retry
  std::map<Voice, Playing> playing_;
  std::vector<Voice> channel_voice_;  // the voice last started on each channel
  Voice last_ = kNoVoice;
};

}  // namespace hb
