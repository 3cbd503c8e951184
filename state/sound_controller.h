// The house's sound switch: pause, win and loss raise StopallSounds, resume lowers it.
// Nothing reads it back; it is kept because scenes and other components set it.
// May touch: nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class Sound_controller : public Component {
 public:
  bool StopallSounds = false;
  // Scene-configured: the house's HUD controller. Held as its object until the HUD component
  // type exists; nothing here calls it.
  Ref<Object> uiController;
};

}  // namespace hb
