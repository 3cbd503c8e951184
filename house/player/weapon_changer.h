// The weapon chooser panel: one button per hand-held light with a lock image over each, and
// the light object shown for the chosen slot. The player controller finds it at scene start
// and hides it until the switch-weapons button opens it. May touch: nothing yet.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class weaponChanger : public Component {
 public:
  // Slots 0, 1, 2: lamp, flashlight, lighter.
  std::vector<Ref<Object>> weaponButton;
  std::vector<Ref<Object>> lockImage;
  // One object per slot, shown for the chosen slot only.
  std::vector<Ref<Object>> lighter;
};

}  // namespace hb
