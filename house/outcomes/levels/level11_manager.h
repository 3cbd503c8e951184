// House 11's plot, the house with a nursery: find the hidden door. More than ten things thrown
// out of the house wake the baby: two seconds later its voice starts and a door stops
// counting as a door.
// May touch: the objects and source in its fields, the player controller's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"
#include "platform/audio.h"

namespace hb {

class Level11_manager : public LevelScript {
 public:
  Ref<AudioSource> Baby_Voice_Source;
  Ref<Object> Door_toRemovelayer;
  bool Sound_played = false;
  bool CalledOnce = false;  // finish
  bool Call_Once = false;   // thrown objects

  void update() override;
  Sequence Objects_Thrown();
  static void register_type(Registry& registry);
};

}  // namespace hb
