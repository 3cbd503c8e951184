// A reach volume that tells the player controller what the house's buttons would act on while
// the burglar stands in it: a food, key or case (Object_ToEatOrKeyPicked), for houses with more
// than one of them, or a loose object to carry (Object_toPick and its rigid body), which the
// probe only ever sets for valuables. The button itself is shown by the volume's
// TriggerOperation; this component only points.
// May touch: the entering player's Game_controller (those three fields).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class OfferToPlayer : public Component {
 public:
  Ref<Object> offered;  // what the player may eat, take, open or carry; empty: the volume's parent
  bool carry = false;   // true: a loose object to carry and throw

  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  Object* thing() const { return offered ? offered.get() : object().parent(); }
  bool player_inside() const { return player_inside_; }

 private:
  bool player_inside_ = false;
};

}  // namespace hb
