// House 10's plot: take the rope and tie the owner up.
// May touch: the player controller's flags.
#pragma once

#include "house/outcomes/levels/level_script.h"

namespace hb {

class Level10_manager : public LevelScript {
 public:
  bool CalledOnce = false;  // finish

  void update() override;
  static void register_type(Registry& registry);
};

}  // namespace hb
