/*
 * Each frame swings the object's forward direction towards target by at most speed times the frame
 * time, then rebuilds its rotation from that direction with look_rotation.
 */
#include "ambient/rotate_to_target.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "house/opponents/waypoint_walk.h"
#include "platform/core/time.h"

namespace hb {

glm::vec3 rotate_towards(glm::vec3 from, glm::vec3 to, float max_radians) {
  const float from_len = glm::length(from);
  const float to_len = glm::length(to);
  if (from_len < 1e-12f || to_len < 1e-12f) return from;
  const glm::vec3 a = from / from_len;
  const glm::vec3 b = to / to_len;
  // The clamp stops rounding from pushing the dot product past 1, where acos gives NaN.
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  if (angle <= max_radians) return b * from_len;
  glm::vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < 1e-6f) {
    // Straight away: any axis at right angles will do; world up keeps a level turn level.
    const glm::vec3 hint = std::abs(a.y) < 0.999f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // Removing the part along a leaves a perpendicular axis: a = (0, 0, 1) gives (0, 1, 0).
    axis = hint - a * glm::dot(a, hint);
  }
  return glm::angleAxis(max_radians, glm::normalize(axis)) * a * from_len;
}

void Rotate_ToTarget::update() {
  Transform& own = transform();
  const glm::vec3 facing = rotate_towards(own.forward(), target - own.position(), speed * time().delta_time);
  own.set_rotation(look_rotation(facing, own.rotation()));
}

}  // namespace hb
