// Turns its object to face a point, at most `speed` radians a second (a turret, a head).
// May touch: its own rotation.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace hb {

// `from` turned towards `to` by at most max_radians, keeping its length (the vector form of
// a limited turn). Pointing straight away, it turns about world up (or +X when `from` is
// vertical); a zero `to` leaves it as it is.
glm::vec3 rotate_towards(glm::vec3 from, glm::vec3 to, float max_radians);

class Rotate_ToTarget : public Component {
 public:
  glm::vec3 target{0.0f};  // from the scene: the point to face
  float speed = 0;         // from the scene: radians per second

  void update() override;
};

}  // namespace hb
