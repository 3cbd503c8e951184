// The main menu's process-wide flags, set by a house's HUD before it loads the menu, so the
// menu knows which panel to open. May touch: nothing.
#pragma once

#include "platform/core/component.h"

namespace hb {

// The component's behaviour lives with the main menu.
class MenuController : public Component {
 public:
  static inline bool isNext = false;
  static inline bool Calledfrom_LevelsNext = false;
};

}  // namespace hb
