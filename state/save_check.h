// The saved state checked once as the store opens. A hand-edited or damaged save can hold
// values no rule of the game writes (negative cash, house 40, nine energy bars, a reward
// clock started next year); each is brought back into its range, or a date that cannot be
// read is removed (its readers already treat such text as never set), with one warning
// naming the key. Every other key and value is left exactly as it is. A key holding the
// wrong kind is left too: its readers take their default and say so, and the next write
// replaces it. May touch: the Prefs, the log.
#pragma once

#include <string>
#include <vector>

#include "platform/services/clock.h"
#include "platform/services/culture.h"
#include "platform/services/prefs.h"

namespace hb {

// Returns the warnings it logged, one per key it changed.
std::vector<std::string> repair_saved_state(Prefs& prefs, const LocalMoment& now, const Culture& culture);

}  // namespace hb
