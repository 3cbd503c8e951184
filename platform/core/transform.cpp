/*
 * Converts between an object's local placement, which is what is stored, and its world placement,
 * which is worked out on each call by recursing through the parents. Nothing is cached, so a
 * change to a parent shows at once, and the cost grows with depth. Setters taking world values
 * convert them into the parent's space before storing.
 */
#include "platform/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"

namespace hb {

glm::vec3 Transform::position() const {
  const Object* parent = owner_.parent();
  if (!parent) return local_position;
  return parent->transform().transform_point(local_position);
}

void Transform::set_position(const glm::vec3& world_position) {
  const Object* parent = owner_.parent();
  local_position = parent ? parent->transform().inverse_transform_point(world_position) : world_position;
}

glm::quat Transform::rotation() const {
  const Object* parent = owner_.parent();
  if (!parent) return local_rotation;
  // Only rotations are combined here; scale in the parents has no part in the result, unlike in
  // position.
  return parent->transform().rotation() * local_rotation;
}

void Transform::set_rotation(const glm::quat& world_rotation) {
  const Object* parent = owner_.parent();
  local_rotation = parent ? glm::inverse(parent->transform().rotation()) * world_rotation : world_rotation;
}

glm::vec3 Transform::local_euler_degrees() const { return quat_to_euler_degrees(local_rotation); }

void Transform::set_local_euler_degrees(const glm::vec3& degrees) { local_rotation = euler_degrees_to_quat(degrees); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::mat4 Transform::local_matrix() const {
  // Each step multiplies on the right, so a point is scaled first, then rotated, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position);
  m *= glm::mat4_cast(local_rotation);
  return glm::scale(m, local_scale);
}

glm::mat4 Transform::world_matrix() const {
  const Object* parent = owner_.parent();
  return parent ? parent->transform().world_matrix() * local_matrix() : local_matrix();
}

glm::vec3 Transform::transform_point(const glm::vec3& local_point) const {
  return glm::vec3(world_matrix() * glm::vec4(local_point, 1.0f));
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& world_point) const {
  // Needs an invertible world matrix, so no scale along the parent chain may be zero.
  return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(world_point, 1.0f));
}

glm::quat euler_degrees_to_quat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
  // quat_to_euler_degrees relies on this order, so the two must change together.
  return qy * qx * qz;
}

glm::vec3 quat_to_euler_degrees(const glm::quat& q) {
  // Inverse of Y * X * Z: read pitch from the rotated forward and up axes.
  const glm::mat3 m = glm::mat3_cast(q);
  // Rounding can push the element just past 1, where asin would return NaN.
  const float sin_x = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sin_x);
  float y = 0;
  float z = 0;
  if (std::abs(sin_x) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near a pitch of 90 degrees either way, yaw and roll turn about the same axis and only their
    // combination can be read. Roll stays 0 and yaw takes it all: (90, 50, 20) comes back as (90,
    // 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Negative angles move up one turn, so -10 is reported as 350.
    if (deg[i] < 0) deg[i] += 360.0f;
  }
  return deg;
}

}  // namespace hb
