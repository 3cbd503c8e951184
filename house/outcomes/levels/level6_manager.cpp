/*
 * Each frame runs the waypoint searches, then follows the keys through both the flag and the count
 * kept by the player controller.
 */
#include "house/outcomes/levels/level6_manager.h"

#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

const WaypointSearches kSearches{{11, 23, 29}, {6, 18}};
constexpr float kFinishWait = 3;

}  // namespace

void Level6_manager::update() {
  if (kSearches.step(target_index(), CalledOnce)) request_search();
  if (!Game_Controls) return;
  // At a count of 1 the flag is lowered, so it can be raised afresh by the second key.
  if (Game_Controls->Key_Picked && Game_Controls->Numberof_KeysPicked < 2 && !Only_OnePicked) {
    Game_Controls->Key_Picked = false;
    Only_OnePicked = true;
  }
  // Tests the count alone, so the lowered flag does not hold the finish back.
  if (Game_Controls->Numberof_KeysPicked > 1) finish_once(Call_Once, kFinishWait);
}

void Level6_manager::register_type(Registry& registry) {
  using L = Level6_manager;
  registry.add<L>("Level6_manager")
      .inherit<LevelScript>()
      .field("CalledOnce", &L::CalledOnce)
      .field("Call_Once", &L::Call_Once)
      .field("Only_OnePicked", &L::Only_OnePicked);
}

}  // namespace hb
