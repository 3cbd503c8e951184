// Keeps a swinging object upright: no roll about Z, and a tilt about X held between two angles.
// May touch: its own local rotation.
#pragma once

#include "platform/core/component.h"

namespace hb {

// An angle in degrees as a tilt in (-180, 180]: 350 is -10.
float signed_tilt(float degrees);

class StaticZRot : public Component {
 public:
  float maxAngle = 0;  // from the scene: degrees
  float minAngle = 0;  // from the scene: degrees

  void update() override;
};

}  // namespace hb
