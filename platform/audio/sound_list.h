// The list of the game's sounds (content/sounds/sounds.json): for each, its name, whether
// it is an effect (made with sox) or a voice line (made with espeak-ng), the recipe, and the
// caption shown while it plays. tools/make_sounds.py makes the WAVs from the same file at
// build time; the game reads it for names and captions.
// May touch: the file system (read only).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hb {

struct SoundListError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class SoundKind { effect, voice };

struct SoundEntry {
  std::string name;  // also the WAV's file name: <name>.wav
  SoundKind kind = SoundKind::effect;
  std::string source;   // who or what makes it: "Owner", "Dog", "Alarm"
  std::string caption;  // what is heard: "Hey! Who are you?", "barks"
  std::string text;     // what a voice line says
  bool warning = false;  // warns of danger: its caption also shows where it comes from
  bool music = false;    // the music volume sets it, not the effects volume
};

// The caption as the player reads it: "[Owner] Hey! Who are you?".
std::string shown_caption(const SoundEntry& entry);

class SoundList {
 public:
  // `where` names the list in messages (usually its path).
  static SoundList parse(std::string_view json_text, std::string_view where);
  static SoundList load(const std::filesystem::path& file);

  const std::vector<SoundEntry>& entries() const { return entries_; }
  const SoundEntry* find(std::string_view name) const;

 private:
  std::vector<SoundEntry> entries_;
};

}  // namespace hb
