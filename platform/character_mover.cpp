// CharacterMover's own state: the move input and its expiry. The movement itself needs the
// physics world's sweeps and lives in the physics backend.
#include "platform/character_mover.h"

namespace hb {

void CharacterMover::set_move_input(glm::vec3 world_velocity) {
  move_input_ = glm::vec3(world_velocity.x, 0.0f, world_velocity.z);
  input_renewed_ = true;
}

void CharacterMover::expire_input() {
  if (!input_renewed_) move_input_ = glm::vec3(0.0f);
  input_renewed_ = false;
}

}  // namespace hb
