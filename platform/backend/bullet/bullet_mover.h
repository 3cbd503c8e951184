// The character mover's kinematic controller: one physics step of movement for one mover,
// made of Bullet convex sweeps of its capsule. From the ground it first tries lifting by
// step_offset, sliding sideways along whatever blocks and reaching down again, and keeps
// that when it lands no higher than step_offset (a stair); otherwise it slides on the level.
// Then it sweeps down to land or fall, and pushes out of anything that has moved into the
// capsule (a door swinging shut). The mover's knock-back rides along with the move input and
// is then worn down by the walls met and, on the ground, by friction. Triggers never block;
// neither do colliders on the mover's own object or below it (what it carries). Our own
// controller, not Bullet's btKinematicCharacterController, whose ghost object relies on
// broad-phase pairs that our pair rule leaves out (a mover and a still wall never pair).
#pragma once

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/backend/bullet/bullet_entries.h"

namespace hb::bullet {

// Moves the mover behind this entry through the world for dt seconds and writes its object's
// position. The entry's own Bullet object is left at the new place.
void move_character(btCollisionWorld& world, ColliderEntry& entry, glm::vec3 gravity, float dt);

}  // namespace hb::bullet
