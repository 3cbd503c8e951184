// House 15's plot, the last house: two keys and the main door, in that order. The door opened
// before any key does not count; the first key swaps the open door for a closed one; the
// second key with the door open finishes the house, and the door closes one final time.
// May touch: the objects in its fields, the audio source on its object, the player
// controller's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level15_manager : public LevelScript {
 public:
  Ref<Object> Door_Open_Object;
  Ref<Object> Door_Closed_Object;
  Ref<Object> Door_CloseAgainObject;
  bool Only_OnePicked = false;  // main door undone
  bool Call_Once = false;       // first key
  bool CalledOnce = false;      // finish and final closing

  void update() override;
  Sequence Close_The_MaindoorOneFinalTime();
  static void register_type(Registry& registry);
};

}  // namespace hb
