// The AudioClip loader: a clip named "sounds/door_open" (or just "door_open") is the entry
// of that name in the sound list, with the length read from the header of the WAV that
// tools/make_sounds.py generated for it. A name not in the list, a missing WAV or a broken
// one is an AssetError that says which and where.
// May touch: the AssetLibrary, the sound list, WAV headers on disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/assets.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_list.h"

namespace hb {

struct SoundPaths {
  std::filesystem::path list;     // the sound list, content/sounds/sounds.json
  std::filesystem::path wav_dir;  // the generated <name>.wav files
};

// The source tree's list and the build tree's generated sounds (set by cmake/sounds.cmake).
SoundPaths default_sound_paths();

std::shared_ptr<const AudioClip> load_audio_clip(const SoundList& list, const std::filesystem::path& wav_dir,
                                                 std::string_view name);

// Reads the list at the first clip asked for, then keeps it.
void set_audio_clip_loader(AssetLibrary& library, SoundPaths paths = default_sound_paths());

}  // namespace hb
