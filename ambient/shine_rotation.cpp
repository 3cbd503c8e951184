/*
 * Multiplies a small turn about local Z onto the right of the local rotation, normalizing so
 * rounding cannot build up.
 */
#include "ambient/shine_rotation.h"

#include <glm/gtc/quaternion.hpp>
#include "platform/core/time.h"

namespace hb {

void ShineRotation::update() {
  Transform& own = transform();
  const float radians = glm::radians(speed * time().delta_time);
  own.local_rotation = glm::normalize(own.local_rotation * glm::angleAxis(radians, glm::vec3(0, 0, 1)));
}

}  // namespace hb
