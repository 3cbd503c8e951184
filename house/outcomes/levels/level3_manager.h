// House 3's plot: the owner's son is in the house, leaves, and comes back to wake his sleeping
// father, who then searches; searches at listed waypoints on both floors; from the second lap,
// on a stretch of the patrol that no list names, one last search and the owner stops.
// May touch: the objects in its fields, the neighbour's and searcher's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level3_Manager : public LevelScript {
 public:
  Ref<Object> Neighbour_child;
  Ref<Object> Sleeping_nerighbour;
  float Time_toDeactivateNeighbour = 0;      // real seconds after the start
  float Time_re_activateNeighbourChild = 0;  // real seconds after the start
  bool CalledOnce = true;  // waypoint-search latch
  bool CallClear = false;  // final search and stop

  void start() override;
  void update() override;

  Sequence DeactivateNeighbourChild();
  Sequence ActivateNeighbourChild();
  Sequence ActivateClear_Colliders();

  static void register_type(Registry& registry);
};

}  // namespace hb
