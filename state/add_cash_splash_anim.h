// The cash badge: a "+amount" label that the loot controller makes for each valuable taken
// (shared state, so that house mode and the menu can both place it without including each other);
// it flies to the HUD's cash label in a second and removes itself just after.
// May touch: its own object (position, destruction) and the tween package.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

// The badge lives a little longer than its flight, so it lands before it goes.
inline constexpr double kCashBadgeLife = 1.02;
inline constexpr float kCashBadgeFlight = 1.0f;

class AddCashSplashAnim : public Component {
 public:
  // The point the badge flies to; the loot controller gives the cash label.
  Ref<Object> pos;

  void start() override;

  void Aimate();
  void DestroyThis();
};

}  // namespace hb
