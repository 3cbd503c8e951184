// The house player controller's stored instance; it reads null once the house unloads.
// May touch: nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace hb {

// The component's behaviour lives with the house player controller.
class Game_controller : public Component {
 public:
  static inline Ref<Game_controller> Instance;
};

}  // namespace hb
