// A trigger volume that switches the compass/marker overlay on when the player first walks
// into it, then switches itself off so it fires once.
// May touch: the HUD's overlay canvas, its own object's activation.
#pragma once

#include "platform/core/component.h"

namespace hb {

class enebleHud : public Component {
 public:
  void on_trigger_enter(Collider& other) override;
  void update() override;

 private:
  bool player_inside_ = false;  // entered before the HUD had found the overlay
};

}  // namespace hb
