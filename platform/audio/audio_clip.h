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
  std::string caption;  // e.g. "[Door] creaks open"; empty means nothing to show
  bool warning = false;  // warns of danger: the caption points to where it comes from
  bool music = false;    // set by the music volume rather than the effects volume
  std::string file;     // the WAV the mixer plays
  std::uint64_t frames = 0;
  int sample_rate = 0;
};

}  // namespace hb
