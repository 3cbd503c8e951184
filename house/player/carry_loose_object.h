// Carrying a loose object (layer 9) in the burglar's hands until he throws it with the drop
// button: a pot or a vase in house 4, which knocks the owner down. The object was offered by
// its reach volume (OfferToPlayer) as the player controller's Object_toPick; the throw itself
// is the controller's OnclickPdrop. On the player object, beside Game_controller.
// May touch: the carried object (parent, place, body, colliders), the carry and drop buttons.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class Game_controller;

class CarryLooseObject : public Component {
 public:
  Ref<Object> carry_button;  // the HUD's pick-up button (a house with loose objects sets it)
  Ref<Object> carried;       // code: the object in hand, until it has left the hands

  void start() override;
  void update() override;
  void Carry();

 private:
  Ref<Game_controller> controller_;
  void set_colliders(Object& object, bool on);
  // The loose object the hands would take: the one they point at when he stands in its reach,
  // else any other whose reach he stands in (a look at a valuable points them away).
  Object* loose_in_reach() const;
  void offer_carry();
};

}  // namespace hb
