// Spins its object about its own axes, the world's, or both (fans, signs, wheels).
// May touch: its own rotation.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace hb {

class MoveAndRotate : public Component {
 public:
  bool Self_Space = false;          // from the scene: spin about the object's own axes
  bool Word_Space = false;          // from the scene: spin about the world's axes
  bool rotate = false;              // from the scene: spinning at all
  glm::vec3 rotation_Axis{0.0f};    // from the scene: Euler degrees per unit of speed
  float rotation_Speed = 0;         // from the scene: per second

  void update() override;
};

}  // namespace hb
