// Position, rotation and scale of a scene object relative to its parent. World values are
// composed from the parent chain on demand: houses hold a few hundred objects, most of them
// roots, so a cache would cost more in bookkeeping than it saves.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hb {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  glm::vec3 local_position{0.0f};
  glm::quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale{1.0f};

  glm::vec3 position() const;
  void set_position(const glm::vec3& world_position);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& world_rotation);

  // Euler angles in degrees, applied Y (yaw), then X (pitch), then Z (roll), as level
  // designers think of them.
  glm::vec3 local_euler_degrees() const;
  void set_local_euler_degrees(const glm::vec3& degrees);

  glm::vec3 forward() const;  // +Z
  glm::vec3 right() const;    // +X
  glm::vec3 up() const;       // +Y

  // Moves along a world-space offset.
  void translate(const glm::vec3& offset) { set_position(position() + offset); }

  glm::mat4 local_matrix() const;
  glm::mat4 world_matrix() const;
  glm::vec3 transform_point(const glm::vec3& local_point) const;
  glm::vec3 inverse_transform_point(const glm::vec3& world_point) const;

 private:
  Object& owner_;
};

glm::quat euler_degrees_to_quat(const glm::vec3& degrees);
glm::vec3 quat_to_euler_degrees(const glm::quat& q);

}  // namespace hb
