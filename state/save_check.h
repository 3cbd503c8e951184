// The saved state checked once as the store opens. A hand-edited or damaged save can hold
// values no rule of the game writes (negative cash, house 40, nine bars on the five-bar
// meter, a reward clock started next year); each is brought back into its range, or a date that cannot be
// read is removed (its readers already treat such text as never set), with one warning
// naming the key; so is a key holding the other kind (a number where the game keeps text, or
// text where it keeps a number), which no reader can use. Every other key and value is left
// exactly as it is. May touch: the Prefs, the log.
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
