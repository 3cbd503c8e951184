// Passes a scene binding's value to the touch package's UI-compatibility switch.
// May touch: the touch package's switch.
#pragma once

#include "platform/core/component.h"

namespace hb {

class UICompatibility : public Component {
 public:
  void SetCompatibility(bool value);
};

}  // namespace hb
