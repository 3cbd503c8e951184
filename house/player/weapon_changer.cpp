// The weapon chooser: unlocking owned slots as it opens, and showing the chosen light.
#include "house/player/weapon_changer.h"

#include <cstddef>

#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "state/keys.h"

namespace hb {

void weaponChanger::checkButtonStatus() {
  for (std::size_t slot = 0; slot < kSlotTools.size(); ++slot) {
    // Exactly 1, as the shop stores it; a slot whose tool is not owned stays as the scene set it.
    if (prefs().get_int(keys::shop_item_key(kSlotTools[slot])) != 1) continue;
    if (slot < weaponButton.size() && weaponButton[slot]) {
      if (auto* button = weaponButton[slot]->get_component<ui::Button>()) button->interactable = true;
    }
    if (slot < lockImage.size() && lockImage[slot]) lockImage[slot]->set_active(false);
  }
}

void weaponChanger::lighterChange(int val) {
  for (const Ref<Object>& light : lighter) {
    if (light) light->set_active(false);
  }
  if (val >= 0 && static_cast<std::size_t>(val) < lighter.size() && lighter[static_cast<std::size_t>(val)]) {
    lighter[static_cast<std::size_t>(val)]->set_active(true);
  }
}

}  // namespace hb
