// The sound, music and reported-house rules.
#include "state/sound_rules.h"

#include "state/keys.h"

namespace hb {

bool sfx_on(const Prefs& prefs) { return prefs.get_int(keys::kSFX) == 0; }

bool music_on(const Prefs& prefs) { return prefs.get_int(keys::kMusicState) == 0; }

int house_number_for_analytics(const Prefs& prefs) {
  const int completed = prefs.get_int(keys::kCompletedLevel, 0);
  // Only 0 is replaced: 3 reports 3, and the 16 stored after the last house is reported as 16,
  // without a clamp.
  return completed == 0 ? 1 : completed;
}

}  // namespace hb
