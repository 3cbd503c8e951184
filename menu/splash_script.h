// The splash overlay's process-wide flag: set when the player leaves a house for the menu,
// so the menu skips the splash. May touch: nothing.
#pragma once

#include "platform/core/component.h"

namespace hb {

// The component's behaviour lives with the splash and loading screens.
class splashScript : public Component {
 public:
  static inline bool fromHome = false;
};

}  // namespace hb
