// CharacterMover's own state: the move input and its expiry, and the knock-back. The
// movement itself needs the physics world's sweeps and lives in the physics backend.
#include "platform/physics/character_mover.h"

#include <cmath>

namespace hb {

void CharacterMover::set_move_input(glm::vec3 world_velocity) {
  move_input_ = glm::vec3(world_velocity.x, 0.0f, world_velocity.z);
  input_renewed_ = true;
}

void CharacterMover::set_knock_back(glm::vec3 velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.z)) return;
  knock_back_ = glm::vec3(velocity.x, 0.0f, velocity.z);
}

void CharacterMover::expire_input() {
  if (!input_renewed_) move_input_ = glm::vec3(0.0f);
  input_renewed_ = false;
}

}  // namespace hb
