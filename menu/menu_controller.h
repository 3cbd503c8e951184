// The main menu's process-wide flags, set by a house's HUD before it loads the menu, so the
// menu knows which panel to open, and the menu's two reward flags, which the rewarded-video
// payout reads and clears. May touch: nothing.
#pragma once

#include "platform/core/component.h"

namespace hb {

// The component's behaviour lives with the main menu.
class MenuController : public Component {
 public:
  static inline bool isNext = false;
  static inline bool Calledfrom_LevelsNext = false;
  bool Video_Coins = false;           // the video now showing was asked for 5 coins
  bool Give_Rewarded_Energy = false;  // the video now showing pays the reward menu's card
};

}  // namespace hb
