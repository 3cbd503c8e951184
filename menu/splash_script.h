// The splash overlay's component. Its process-wide flag (set when the player leaves a house
// for the menu, so the menu skips the splash) is declared in state/menu_flags.h so house mode
// never includes the menu. May touch: nothing yet.
#pragma once

#include "platform/core/component.h"
#include "state/menu_flags.h"

namespace hb {

// The component's behaviour lives with the splash and loading screens; splashScript::fromHome
// is the shared static.
class splashScript : public Component, public splashScriptStatics {};

}  // namespace hb
