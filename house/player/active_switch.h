// Lets a button switch an object on or off: the switch-weapons button opens the weapon
// chooser, a chooser slot closes it, the banana and dynamite buttons bring up the throw
// button. Put it on the object to switch; a bound call reaches it even while it is off.
// May touch: its own object's activation.
#pragma once

#include "platform/core/component.h"

namespace hb {

class ActiveSwitch : public Component {
 public:
  void SetActive(bool active) { object().set_active(active); }
  void Toggle() { object().set_active(!object().active_self()); }
};

}  // namespace hb
