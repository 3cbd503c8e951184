// A valuable lying in a house (physics layer 18). It knows what it is worth and which
// inventory kind it fills, and writes its price into the marker label floating over it so
// the player sees the price before looking at it. May touch: its own object's Marker and
// the marker's indicator label.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"

namespace hb {

class CollectableScript : public Component {
 public:
  // The inventory kind, 0..39: "Item"+itemNo counts how many the player has stolen.
  int itemNo = 0;
  // Cash paid when the valuable is taken.
  int priceReward = 5;
  // Found at run time: the label of the marker indicator over this object.
  Ref<ui::Text> priceText;

  // Set once the player has taken it, so a second pick of the same object pays nothing.
  bool taken = false;

  void on_enable() override;

 private:
  // The marker's indicator is made by the overlay on its first frame; a second's wait lets
  // it exist before the label is looked for.
  Sequence show_price();
};

}  // namespace hb
