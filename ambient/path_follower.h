// The behaviour the street's vehicles, the plane and the bridge animal share: a loop of
// positions walked for ever (0, 1, ..., last, 0, ...), moving at Speed and turning smoothly
// towards the next position, which counts as reached within 3 units.
// May touch: its own transform.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace hb {

// Wider than a walker's 1.0: a bus swings round its corner points instead of stopping on them.
inline constexpr float kFollowerArrival = 3.0f;

class PathFollower : public Component {
 public:
  std::vector<glm::vec3> Dino_Path;  // from the scene: the loop, world positions
  float Speed = 0;                   // from the scene: units per second
  int Count_Length = 0;              // path entries still to visit in this lap

  void start() override;
  void update() override;
};

}  // namespace hb
