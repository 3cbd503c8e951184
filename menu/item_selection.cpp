// The shop guide's highlight.
#include "menu/item_selection.h"

#include <string>

#include "platform/animation.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "state/keys.h"

namespace hb {

namespace {

constexpr int kHighlightChild = 2;

void set_shown(const std::vector<Ref<Object>>& list, std::size_t i, bool shown) {
  if (i < list.size() && list[i]) list[i]->set_active(shown);
}

}  // namespace

// Counts the owned tools into ItemRequired and uses that count as the index to light: with two
// owned, entry 2 is highlighted. Counting starts from the field's present value, so it relies on
// on_disable() having zeroed it.
void ItemSelection::on_enable() {
  for (const ToolInfo& tool : kTools) {
    const int stored = prefs().get_int(tool.key);
    if (stored != 1) continue;
    ++ItemRequired;
    log::info("shop" + std::to_string(tool.index) + std::to_string(stored));
  }
  log::info("Number" + std::to_string(ItemRequired));
  if (ItemRequired > 2) {
    log::info("i");
    set_shown(shopPanel, 0, false);
    set_shown(shopPanel, 1, true);
    // The panels are settled before this wrap, so with all five owned the second panel stays up
    // while entry 0 is highlighted.
    if (ItemRequired > 4) ItemRequired = 0;
  } else {
    log::info("j");
    set_shown(shopPanel, 0, true);
    set_shown(shopPanel, 1, false);
  }
  for (std::size_t n = 0; n < shopItems.size(); ++n) set_entry(n, false);
  if (ItemRequired >= 0 && static_cast<std::size_t>(ItemRequired) < shopItems.size()) {
    set_entry(static_cast<std::size_t>(ItemRequired), true);
  }
}

// Without this, a second opening with two tools owned would count on to 4.
void ItemSelection::on_disable() { ItemRequired = 0; }

// n must be below shopItems.size(); only the pointers list is bounds-checked here.
void ItemSelection::set_entry(std::size_t n, bool highlighted) {
  set_shown(pointers, n, highlighted);
  const Ref<Object>& entry = shopItems[n];
  if (!entry) return;
  if (entry->children().size() > kHighlightChild) entry->children()[kHighlightChild]->set_active(highlighted);
  if (auto* animator = entry->get_component<Animator>()) animator->set_enabled(highlighted);
  if (auto* button = entry->get_component<ui::Button>()) button->interactable = highlighted;
}

}  // namespace hb
