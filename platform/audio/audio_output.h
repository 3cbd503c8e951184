// The seam between the Audio service and whatever makes sound: SDL2_mixer in the window, a
// null output headless. The service decides what plays and for how long; an output only
// follows, so playback state never depends on a device being there.
// May touch: nothing.
#pragma once

#include <cstdint>
#include <string>

namespace hb {

class AudioOutput {
 public:
  using Voice = std::uint64_t;
  static constexpr Voice kNoVoice = 0;

  virtual ~AudioOutput() = default;
  // kNoVoice when the voice could not start (file unreadable, no free channel); the game
  // carries on silently, so the service treats that as a voice that makes no sound. A voice
  // may start muted (a muted source keeps time), which must not let its first samples out.
  virtual Voice start_voice(const std::string& file, float volume, bool loop, bool muted) = 0;
  virtual void stop_voice(Voice voice) = 0;
  virtual void set_mute(Voice voice, bool muted) = 0;
  virtual void set_volume(Voice voice, float volume) = 0;
};

}  // namespace hb
