// House 4's plot: knock the owner down with a thrown object before he has spotted you; the
// hit wins at once. Searches at listed waypoints of his thirty-point patrol.
// May touch: the player controller's and neighbour's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level4_manager : public LevelScript {
 public:
  bool CalledOnce = true;  // waypoint-search latch

  void update() override;
  static void register_type(Registry& registry);
};

}  // namespace hb
