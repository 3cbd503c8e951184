// The main menu's component. Its process-wide flags, which a house's HUD sets before it loads
// the menu, are declared in state/menu_flags.h so house mode never includes the menu.
// May touch: nothing yet.
#pragma once

#include "platform/core/component.h"
#include "state/menu_flags.h"

namespace hb {

// The component's behaviour lives with the main menu; MenuController::isNext and
// MenuController::Calledfrom_LevelsNext are the shared statics.
class MenuController : public Component, public MenuControllerStatics {};

}  // namespace hb
