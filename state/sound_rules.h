// How gameplay honours the player's sound and music settings. Each call site asks at the
// moment it plays, never caching, so a setting changed in the menu holds in the next scene
// without a restart. Also the house number the start and fail events report.
// May touch: the Prefs only.
#pragma once

#include "platform/services/prefs.h"

namespace hb {

// "SFX" 0 (or absent) means sound effects on; the menu's button stores 1 for off.
bool sfx_on(const Prefs& prefs);
// "musicState" follows the same convention for music.
bool music_on(const Prefs& prefs);

// "CompletedLevel" as a house number for analytics: a store that never saved progress
// (absent or 0) still reports house 1, since the player is in house 1.
int house_number_for_analytics(const Prefs& prefs);

}  // namespace hb
