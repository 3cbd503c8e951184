// The menu's process-wide flags that a house's HUD sets before it loads the menu: which panel
// the main menu opens (`MenuController.isNext`, `MenuController.Calledfrom_LevelsNext`) and
// whether the splash is skipped (`splashScript.fromHome`). They live here, where house mode
// and the menu may both reach them; the menu's components inherit them, so the menu reads
// them under its own class names. May touch: nothing.
#pragma once

namespace hb {

struct MenuControllerStatics {
  static inline bool isNext = false;
  static inline bool Calledfrom_LevelsNext = false;
};

struct splashScriptStatics {
  static inline bool fromHome = false;
};

}  // namespace hb
