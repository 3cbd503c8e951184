// House 7's plot, the collector's villa: throw five things out of the house (the outdoor
// counter rests after each one it counts). Searches at listed waypoints.
// May touch: the player controller's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level7_manager : public LevelScript {
 public:
  bool CalledOnce = false;  // waypoint-search latch
  bool Call_Once = false;   // finish

  void update() override;
  static void register_type(Registry& registry);
};

}  // namespace hb
