// The window's own player settings: how fast dragging and the right stick turn the view,
// whether looking up and down is inverted, and whether captions of sounds and voices show.
// They live in the preference store under keys of our own ("hb." in front) so they can
// never clash with the game's keys, and are read when the window starts and written the
// moment the player changes one. May touch: the preference store.
#pragma once

#include <string_view>

namespace hb {

class Prefs;

// Percent of the normal turning speed, stored as an integer (the store keeps integers).
inline constexpr std::string_view kLookSensitivityKey = "hb.lookSensitivity";
inline constexpr std::string_view kLookInvertKey = "hb.lookInvert";
inline constexpr std::string_view kCaptionsKey = "hb.captions";

inline constexpr int kMinLookSensitivity = 10;
inline constexpr int kMaxLookSensitivity = 400;
inline constexpr int kDefaultLookSensitivity = 100;

struct PlayerSettings {
  int look_sensitivity = kDefaultLookSensitivity;  // percent
  bool look_invert = false;
  bool captions = true;  // on unless the player turns them off: quiet, and they help everyone

  float look_scale() const { return static_cast<float>(look_sensitivity) / 100.0f; }
  friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// Absent keys read as the defaults; a stored sensitivity outside the range is brought into
// it, with a warning that names the key and the value.
PlayerSettings load_player_settings(const Prefs& prefs);
// Writes only the keys whose value differs from what the store holds.
void save_player_settings(Prefs& prefs, const PlayerSettings& settings);

}  // namespace hb
