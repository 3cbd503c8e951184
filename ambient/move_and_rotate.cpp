/*
 * Turns one frame's Euler step into a quaternion, multiplied on the right for the object's own
 * axes and on the left for the world's.
 */
#include "ambient/move_and_rotate.h"

#include <glm/gtc/quaternion.hpp>
#include "platform/core/time.h"

namespace hb {

void MoveAndRotate::update() {
  if (!rotate) return;
  const glm::quat step = euler_degrees_to_quat(rotation_Axis * (rotation_Speed * time().delta_time));
  Transform& own = transform();
  if (Self_Space) own.local_rotation = glm::normalize(own.local_rotation * step);
  if (Word_Space) own.set_rotation(glm::normalize(step * own.rotation()));
}

}  // namespace hb
