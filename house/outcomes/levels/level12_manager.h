// House 12's plot: eat and take the key while the player controller's timed window is open.
// When it closes, both done finish the house; anything less loses it three seconds later.
// Searches at listed waypoints.
// May touch: the player controller's flags, Level_failed.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level12_manager : public LevelScript {
 public:
  bool CalledOnce = false;  // waypoint-search latch
  bool Call_Once = false;   // finish or failure

  void update() override;
  static void register_type(Registry& registry);
};

}  // namespace hb
