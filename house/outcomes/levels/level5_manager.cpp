/*
 * Polls the player's flags each frame; the key alone changes the door, while food and key
 * together, in either order, start the finish.
 */
#include "house/outcomes/levels/level5_manager.h"

#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

constexpr int kHingedDoorLayer = 10;
constexpr float kFinishWait = 3;

}  // namespace

void Level5_manager::update() {
  if (!Game_Controls) return;
  // Needs no latch: repeating it every frame sets the same layer again.
  if (Game_Controls->Key_Picked && AddLayer_to) AddLayer_to->set_layer(kHingedDoorLayer);
  if (Game_Controls->Eated_Food && Game_Controls->Key_Picked) finish_once(Call_Once, kFinishWait);
}

void Level5_manager::register_type(Registry& registry) {
  using L = Level5_manager;
  registry.add<L>("Level5_manager")
      .inherit<LevelScript>()
      .field("AddLayer_to", &L::AddLayer_to)
      .field("Call_Once", &L::Call_Once);
}

}  // namespace hb
