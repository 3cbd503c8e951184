// An object that switches itself off a while after each activation (hints, flashes).
// May touch: its own object's activation.
#pragma once

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace hb {

class disableMe : public Component {
 public:
  float time = 0;  // seconds of game time

  void on_enable() override;

 private:
  Sequence disable_later();
};

}  // namespace hb
