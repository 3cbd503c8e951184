// House 9's plot, the jeweller's bungalow: open the case and throw something out of the house.
// May touch: the player controller's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level9_Manager : public LevelScript {
 public:
  bool Call_Once = false;  // finish

  void update() override;
  static void register_type(Registry& registry);
};

}  // namespace hb
