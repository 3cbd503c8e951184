// Closes the weapon shop each time its own object is switched on.
// May touch: WeaponShop's activation.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class disableObj : public Component {
 public:
  Ref<Object> WeaponShop;

  void on_enable() override;
};

}  // namespace hb
