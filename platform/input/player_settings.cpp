#include "platform/input/player_settings.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/services/prefs.h"

namespace hb {
namespace {

void write_if_changed(Prefs& prefs, std::string_view key, int value, int fallback) {
  if (!prefs.has_key(key) || prefs.get_int(key, fallback) != value) prefs.set_int(key, value);
}

}  // namespace

PlayerSettings load_player_settings(const Prefs& prefs) {
  PlayerSettings s;
  const int stored = prefs.get_int(kLookSensitivityKey, kDefaultLookSensitivity);
  s.look_sensitivity = std::clamp(stored, kMinLookSensitivity, kMaxLookSensitivity);
  if (s.look_sensitivity != stored) {
    log::warning("preference " + std::string(kLookSensitivityKey) + " holds " + std::to_string(stored) +
                 ", outside " + std::to_string(kMinLookSensitivity) + ".." + std::to_string(kMaxLookSensitivity) +
                 "; using " + std::to_string(s.look_sensitivity));
  }
  s.look_invert = prefs.get_int(kLookInvertKey, 0) != 0;
  s.captions = prefs.get_int(kCaptionsKey, 1) != 0;
  return s;
}

void save_player_settings(Prefs& prefs, const PlayerSettings& s) {
  write_if_changed(prefs, kLookSensitivityKey,
                   std::clamp(s.look_sensitivity, kMinLookSensitivity, kMaxLookSensitivity), kDefaultLookSensitivity);
  write_if_changed(prefs, kLookInvertKey, s.look_invert ? 1 : 0, 0);
  write_if_changed(prefs, kCaptionsKey, s.captions ? 1 : 0, 1);
}

}  // namespace hb
