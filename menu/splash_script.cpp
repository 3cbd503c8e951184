/*
 * Holds the splash for its clip's length plus 0.2 game seconds, or skips the wait when fromHome is
 * set, then activates the listed objects and deactivates its own.
 */
#include "menu/splash_script.h"

namespace hb {

namespace {

constexpr double kAfterClip = 0.2;  // game seconds

}  // namespace

void splashScript::start() {
  if (fromHome) {
    splashOffImmidiate();
  } else {
    start_sequence(closePlayer());
  }
}

Sequence splashScript::closePlayer() {
  co_await wait_game((clip ? clip->length : 0.0f) + kAfterClip);
  splashOffImmidiate();
}

void splashScript::splashOffImmidiate() {
  for (const Ref<Object>& object : ObjectsToActivate) {
    if (object) object->set_active(true);
  }
  object().set_active(false);
}

}  // namespace hb
