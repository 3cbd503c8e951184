// A sound as the game holds it: the generated WAV it plays, its exact length and the caption
// shown while it is audible. Loaded by the AudioClip loader (platform/audio/audio_clip_loader.h).
// May touch: the Asset base only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/assets.h"

namespace hb {

struct AudioClip : Asset {
  float length = 0;     // seconds, from the WAV header: frames / sample_rate
  std::string caption;  // e.g. "[door creaks open]"; empty means nothing to show
  std::string file;     // the WAV the mixer plays
  std::uint64_t frames = 0;
  int sample_rate = 0;
};

}  // namespace hb
