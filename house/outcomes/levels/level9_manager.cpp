/*
 * Starts the finish once the case is open and the outdoor count is above zero, in whichever order
 * they happen; without an outdoor counter that count stays 0.
 */
#include "house/outcomes/levels/level9_manager.h"

#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

constexpr float kFinishWait = 3;

}  // namespace

void Level9_Manager::update() {
  if (Game_Controls && Game_Controls->Case_Opened && thrown_out() > 0) finish_once(Call_Once, kFinishWait);
}

void Level9_Manager::register_type(Registry& registry) {
  using L = Level9_Manager;
  registry.add<L>("Level9_Manager").inherit<LevelScript>().field("Call_Once", &L::Call_Once);
}

}  // namespace hb
