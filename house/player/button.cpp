// The pause button's advert bookkeeping.
#include "house/player/button.h"

#include "platform/services/prefs.h"
#include "state/keys.h"

namespace hb {

void _button::_onclick_pause() { prefs().set_int(keys::kPauseAdCallDB, 1); }

}  // namespace hb
