// The player's controls as one frame sees them, the same in the window and in the scenario
// runner: the settings are read from the store at every frame (a change on a settings screen
// applies at once), the events go through the input mapper, a binding asked for by a settings
// screen takes the next press, and the frame's input is applied to the world.
// May touch: the world (through PlayerInput), the preference store (the player settings).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/input/input_mapper.h"
#include "platform/input/player_input.h"

namespace hb {

class World;

class PlayerControls {
 public:
  explicit PlayerControls(World& world);

  void handle(const input::InputEvent& event);
  void release_all() { mapper_.release_all(); }
  // Step 1 of a frame: returns the actions left for the window (settings, debug, full screen).
  std::vector<input::Action> step(float dt);

  const PlayerSettings& settings() const { return mapper_.settings(); }

 private:
  void refresh();
  void take_binding(const input::Captured& captured);

  World& world_;
  input::InputMapper mapper_;
  PlayerInput player_input_;
  std::set<std::string> told_;  // settings warnings already logged
};

}  // namespace hb
