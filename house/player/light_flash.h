// A light that flares and dies: the blast of the dynamite lights the room at once and fades
// out over its seconds. Each time its object appears the flash starts again.
// May touch: the Light on its own object.
#pragma once

#include "platform/core/component.h"

namespace hb {

class LightFlash : public Component {
 public:
  float seconds = 1.2f;  // real seconds from full to dark, so a pause does not hold the glare
  void on_enable() override;
  void update() override;

 private:
  float peak_ = -1;  // the light's own intensity, read once
  float left_ = 0;
};

}  // namespace hb
