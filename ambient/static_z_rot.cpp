/*
 * Each frame holds the local X tilt between two angles and zeroes Z, passing Y through.
 */
#include "ambient/static_z_rot.h"

#include <cmath>

#include <glm/glm.hpp>

namespace hb {

float signed_tilt(float degrees) {
  float reduced = std::fmod(degrees, 360.0f);
  // fmod keeps its input's sign: -370 becomes -10, then 350 here, and returns as -10.
  if (reduced < 0.0f) reduced += 360.0f;
  return reduced > 180.0f ? reduced - 360.0f : reduced;
}

void StaticZRot::update() {
  Transform& own = transform();
  const glm::vec3 euler = own.local_euler_degrees();
  const float tilt = signed_tilt(euler.x);
  float x = euler.x;
  if (tilt > maxAngle) x = maxAngle;
  if (tilt < minAngle) x = minAngle;
  own.set_local_euler_degrees({x, euler.y, 0.0f});
}

}  // namespace hb
