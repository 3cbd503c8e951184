// The owned-tools list's labels.
#include "menu/item_purchased.h"

#include "platform/services/prefs.h"
#include "state/keys.h"

namespace hb {

void itemPurchased::on_enable() {
  for (const ToolInfo& tool : kTools) {
    const auto n = static_cast<std::size_t>(tool.index);
    // Only 1 is ever written; a key holding anything else is not a purchase this list shows.
    if (n < purchasedItemText.size() && purchasedItemText[n] && prefs().get_int(tool.key) == 1) {
      purchasedItemText[n]->text = "Purchased";
    }
  }
}

}  // namespace hb
