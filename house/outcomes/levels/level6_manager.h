// House 6's plot: two keys. The first one taken does not count on its own (its flag is taken
// back once); the second finishes the house. Searches at listed waypoints.
// May touch: the player controller's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level6_manager : public LevelScript {
 public:
  bool CalledOnce = false;      // waypoint-search latch
  bool Call_Once = false;       // finish
  bool Only_OnePicked = false;  // first key undone

  void update() override;
  static void register_type(Registry& registry);
};

}  // namespace hb
