// The shop's guide: highlights the tool the player should buy next, the one whose index is
// the number of tools owned (tools are meant to be bought in catalogue order), and the pick
// lock once all five are owned; shows the first guide panel until more than two are owned.
// On the shop screen, so it runs each time the shop is opened.
// May touch: the tool entries (their highlight, animator and button), the pointers, the two
// panels, the log and the Prefs ("ShopItem"+n).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class ItemSelection : public Component {
 public:
  std::vector<Ref<Object>> pointers;   // five, one per tool
  std::vector<Ref<Object>> shopPanel;  // two
  std::vector<Ref<Object>> shopItems;  // five; each has an animator, a button and its highlight as child 2

  void on_enable() override;
  void on_disable() override;

  int item_required() const { return ItemRequired; }

 private:
  int ItemRequired = 0;  // the entry to highlight
  void set_entry(std::size_t n, bool highlighted);
};

}  // namespace hb
