// A flame's light: the lighter's flame wavers around its light's own intensity, a little
// each frame, so the room it lights breathes. May touch: the Light on its own object.
#pragma once

#include "platform/core/component.h"

namespace hb {

class LightFlicker : public Component {
 public:
  float depth = 0.25f;      // share of the intensity a flicker may take away or add
  float rate = 12.0f;       // changes of direction per second
  void start() override;
  void update() override;

 private:
  float base_ = 0;
  float target_ = 0;
  float current_ = 0;
};

}  // namespace hb
