// A sequence rather than a delayed call: it ends with the object, so an object switched off
// early and on again gets its full time instead of the rest of the old one.
#include "house/player/disable_me.h"

namespace hb {

void disableMe::on_enable() { start_sequence(disable_later()); }

Sequence disableMe::disable_later() {
  co_await wait_game(time);
  object().set_active(false);
}

}  // namespace hb
