// Applies one frame of mapped input to the world, as step 1 of the frame: the UI's fingers
// go to the UI service (buttons, the on-screen joystick, text fields), keyboard and stick
// movement hold the on-screen joystick as a thumb would, the look turns the player (yaw on
// the object tagged "Player", pitch on its camera), and the action keys press the HUD
// buttons marked with a KeyShortcut. A scene with neither a joystick nor a player (a test
// room) gets a free camera instead, so every scene can be looked around in.
// May touch: the UI service, the joystick, the player's and cameras' transforms.
#pragma once

#include <glm/glm.hpp>

#include "platform/input/input_mapper.h"
#include "platform/core/ref.h"

namespace hb {

class Joystick;
class World;

// Steepest look up or down, degrees from level.
inline constexpr float kMaxPitchDegrees = 85.0f;
inline constexpr float kFreeCameraSpeed = 3.0f;  // units per second

class PlayerInput {
 public:
  // Returns the actions left for the window (settings, debug, full screen).
  std::vector<input::Action> apply(World& world, const input::FrameInput& in, float dt);

 private:
  void route_ui(World& world, const input::FrameInput& in);
  bool focus(World& world, input::Action a);
  void move(World& world, glm::vec2 move, float dt);

  Ref<Joystick> keyboard_joystick_;  // the joystick the keys are holding, if any
};

// Turns the player's view: yaw right by degrees.x, tilt up by degrees.y, within the limits.
void apply_look(World& world, glm::vec2 degrees);

}  // namespace hb
