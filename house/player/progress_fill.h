// A bar that fills while its object is shown: the lock being worked fills over the pick
// lock's seconds. It starts empty each time it appears and counts game time, like the work
// it shows. May touch: the Image on its own object.
#pragma once

#include "platform/core/component.h"

namespace hb {

class ProgressFill : public Component {
 public:
  float seconds = 3.0f;  // game seconds from empty to full

  void on_enable() override;
  void update() override;
};

}  // namespace hb
