// The owned-tools list: marks each tool the player owns with "Purchased" when it is shown.
// May touch: its texts and the Prefs ("ShopItem"+n).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace hb {

class itemPurchased : public Component {
 public:
  std::vector<Ref<ui::Text>> purchasedItemText;  // one per tool

  void on_enable() override;
};

}  // namespace hb
