/*
 * Finishes the house when the player controller reports Neighbour_Tied. The flag is polled in
 * update, with CalledOnce passed to finish_once as the latch for that finish.
 */
#include "house/outcomes/levels/level10_manager.h"

#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

constexpr float kFinishWait = 3;

}  // namespace

void Level10_manager::update() {
  if (Game_Controls && Game_Controls->Neighbour_Tied) finish_once(CalledOnce, kFinishWait);
}

void Level10_manager::register_type(Registry& registry) {
  using L = Level10_manager;
  registry.add<L>("Level10_manager").inherit<LevelScript>().field("CalledOnce", &L::CalledOnce);
}

}  // namespace hb
