// The player's feet: an upright capsule that the joystick drives with a world velocity each
// frame. During each physics step the physics service moves it: it slides along walls, is
// stopped by any solid collider (a closed door), climbs steps up to step_offset, falls under
// gravity and lands. It writes its object's position; the object's rotation is the caller's.
//
// It is a collider as well, so rays see the player and trigger volumes report it. It is
// never a trigger, and colliders on its own object and below it (what the player carries)
// never block it.
//
// A push (a passing bus) is a knock-back: a horizontal velocity added to the move input,
// sliding along walls the same way, losing its into-wall part at each wall it meets and
// slowing by kKnockBackFriction while grounded (none in the air). A RigidBody on the mover's
// object feeds it: see RigidBody in platform/physics/physics.h.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/physics/physics.h"

namespace hb {

class CharacterMover : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;          // end to end, caps included; centred on center
  float step_offset = 0.3f;     // tallest step climbed without a jump
  float slope_limit = 45.0f;    // degrees; steeper ground does not count as ground

  // Deceleration of the knock-back while grounded, m/s^2: a body sliding on a floor with a
  // friction coefficient of about 0.6. A push of v m/s slides about v^2 / 12 metres.
  static constexpr float kKnockBackFriction = 6.0f;

  // The wanted horizontal velocity (its y is ignored). It drives the physics steps of the
  // next frame and is dropped unless renewed every frame, so a released stick stops at once.
  void set_move_input(glm::vec3 world_velocity);
  glm::vec3 move_input() const { return move_input_; }
  bool grounded() const { return grounded_; }
  // Downward speed from falling (negative while falling), for animations and tests.
  float vertical_speed() const { return vertical_speed_; }

  // The knock-back velocity (y always 0). Setting it replaces the current one; its y and a
  // value that is not a finite number are dropped (the latter leaves the knock-back as is).
  glm::vec3 knock_back() const { return knock_back_; }
  void set_knock_back(glm::vec3 velocity);

  ColliderShape shape() const override {
    return {ShapeKind::capsule, center, glm::vec3(radius, height, 0), false};
  }

  // ---- for the physics service
  // Called at the start of each frame: drops an input that was not renewed last frame.
  void expire_input();
  void set_ground_state(bool grounded, float vertical_speed) {
    grounded_ = grounded;
    vertical_speed_ = vertical_speed;
  }

 private:
  glm::vec3 move_input_{0.0f};
  bool input_renewed_ = false;
  bool grounded_ = false;
  float vertical_speed_ = 0.0f;
  glm::vec3 knock_back_{0.0f};
};

}  // namespace hb
