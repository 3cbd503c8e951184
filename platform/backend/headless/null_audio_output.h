// Silence: the output of headless runs. Hands out distinct voice numbers so the service's
// bookkeeping is exercised the same way as with a real mixer.
// May touch: the AudioOutput interface only.
#pragma once

#include "platform/audio/audio_output.h"

namespace hb {

class NullAudioOutput final : public AudioOutput {
 public:
  Voice start_voice(const std::string& /*file*/, float /*volume*/, bool /*loop*/, bool /*muted*/) override { return ++last_; }
  void stop_voice(Voice /*voice*/) override {}
  void set_mute(Voice /*voice*/, bool /*muted*/) override {}
  void set_volume(Voice /*voice*/, float /*volume*/) override {}

 private:
  Voice last_ = kNoVoice;
};

}  // namespace hb
