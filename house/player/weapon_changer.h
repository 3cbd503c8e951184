// The weapon chooser panel: one button per hand-held light with a lock image over each, and
// the light object shown for the chosen slot. The player controller finds it at scene start
// and hides it until the switch-weapons button opens it; each time it opens, the slots of
// the lights the player owns unlock. May touch: its buttons, lock images and light objects,
// the Prefs (reads the tools owned).
#pragma once

#include <array>
#include <string_view>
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

  // The tool (catalogue index) each slot needs: lamp 1, flashlight 3, lighter 4.
  static constexpr std::array<int, 3> kSlotTools{1, 3, 4};

  void on_enable() override { checkButtonStatus(); }

  void checkButtonStatus();
  void lighterChange(int val);
};

}  // namespace hb
