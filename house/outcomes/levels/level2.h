// House 2's plot: the owner dozes off on the sofa after his first round (the door he guarded
// stops counting as a door), the key appears once the supper is eaten, and eating plus the
// key arm the exit. Searches as he heads for waypoint 4 and again for waypoint 8.
// May touch: the objects in its fields, the neighbour's and player's flags, Level_cleared.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level2 : public LevelScript {
 public:
  Ref<Object> Asleep_Neighbour;
  Ref<Object> AddLayer_DoorTo;  // a hinged door (layer 10) left open while he sleeps
  Ref<Object> Key_ToActivate;
  bool call_AfterCall = false;  // waypoint-search latch
  bool Call_OnceOnly = false;   // key shown
  bool Called_Once = false;     // exit armed

  void update() override;
  static void register_type(Registry& registry);

 private:
  void fall_asleep();
  void arm_exit();
};

}  // namespace hb
