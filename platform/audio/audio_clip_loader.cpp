// AudioClip assets from the sound list and the generated WAV headers.
#include "platform/audio/audio_clip_loader.h"

#include <optional>
#include <string>

#include "platform/audio/wav_header.h"
#include "hb_build_paths.h"

namespace hb {
namespace {

// Builds an AudioClip from two sources: the sound list gives the caption and flags, the WAV header
// the length and format. The loader installed by set_audio_clip_loader takes the list from its
// ListCache and hands it to load_audio_clip for each request. List and header errors are turned
// into AssetError, so callers have one exception type to handle.
constexpr std::string_view kPrefix = "sounds/";

#ifdef HB_CONTENT_DIR
const std::filesystem::path kContentDir = HB_CONTENT_DIR;
#else
const std::filesystem::path kContentDir = "content";
#endif

// The result views the caller's characters and must not outlive them.
std::string_view bare_name(std::string_view name) {
  return name.substr(0, kPrefix.size()) == kPrefix ? name.substr(kPrefix.size()) : name;
}

// The list is read once per loader; a broken list fails every clip with the same message.
struct ListCache {
  SoundPaths paths;
  std::optional<SoundList> list;
  std::string error;

  const SoundList& get() {
    // A non-empty error marks an earlier failed load, which is not tried again by this loader.
    if (!list && error.empty()) {
      try {
        list = SoundList::load(paths.list);
      } catch (const SoundListError& e) {
        error = e.what();
      }
    }
    if (!list) throw AssetError(error);
    return *list;
  }
};

}  // namespace

SoundPaths default_sound_paths() {
#ifdef HB_SOUNDS_DIR
  const std::filesystem::path wav_dir = HB_SOUNDS_DIR;
#else
  const std::filesystem::path wav_dir = kContentDir / "sounds";
#endif
  return SoundPaths{kContentDir / "sounds" / "sounds.json", wav_dir};
}

std::shared_ptr<const AudioClip> load_audio_clip(const SoundList& list, const std::filesystem::path& wav_dir,
                                                 std::string_view name) {
  const SoundEntry* entry = list.find(bare_name(name));
  if (!entry) throw AssetError("sound \"" + std::string(name) + "\" is not in the sound list");
  // Built from the entry's name, so a "sounds/" prefix in the request does not end up in the path
  // twice.
  const std::filesystem::path file = wav_dir / (entry->name + ".wav");
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be checked counts as missing.
  if (!std::filesystem::exists(file, ec))
    throw AssetError("sound \"" + std::string(name) + "\": " + file.string() +
                     " does not exist (build the `sounds` target; it needs sox and espeak-ng)");
  WavInfo wav;
  try {
    wav = read_wav_header(file);
  } catch (const WavError& e) {
    throw AssetError("sound \"" + std::string(name) + "\": " + e.what());
  }
  auto clip = std::make_shared<AudioClip>();
  // Keeps the name as requested, so "sounds/door_open" and "door_open" give differently named
  // clips of one file.
  clip->name = std::string(name);
  clip->length = static_cast<float>(wav.seconds());
  clip->caption = shown_caption(*entry);
  clip->warning = entry->warning;
  clip->music = entry->music;
  clip->file = file.string();
  clip->frames = wav.frames;
  clip->sample_rate = wav.sample_rate;
  return clip;
}

void set_audio_clip_loader(AssetLibrary& library, SoundPaths paths) {
  // Held by shared_ptr so that copies of the loader share one list.
  auto cache = std::make_shared<ListCache>(ListCache{std::move(paths), std::nullopt, {}});
  library.set_loader<AudioClip>([cache](std::string_view name) -> std::shared_ptr<const AudioClip> {
    return load_audio_clip(cache->get(), cache->paths.wav_dir, name);
  });
}

}  // namespace hb
