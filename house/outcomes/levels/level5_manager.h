// House 5's plot: eat and take the key. Taking the key turns a door object into a hinged door
// (layer 10), the way out of the garden shed.
// May touch: the object in its field, the player controller's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level5_manager : public LevelScript {
 public:
  Ref<Object> AddLayer_to;
  bool Call_Once = false;  // finish

  void update() override;
  static void register_type(Registry& registry);
};

}  // namespace hb
