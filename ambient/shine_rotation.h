// Turns a shine or glint about its own forward axis, `speed` degrees a second.
// May touch: its own rotation.
#pragma once

#include "platform/core/component.h"

namespace hb {

class ShineRotation : public Component {
 public:
  float speed = 0;  // from the scene: degrees per second

  void update() override;
};

}  // namespace hb
