#include "house/outcomes/levels/level12_manager.h"

#include "house/outcomes/level_failed.h"
#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

const WaypointSearches kSearches{{11, 23, 29}, {6, 18}};
constexpr float kFinishWait = 3;
constexpr float kFailDelay = 3;

}  // namespace

void Level12_manager::update() {
  if (kSearches.step(target_index(), CalledOnce)) request_search();
  if (!Game_Controls || Game_Controls->Time_Based || Call_Once) return;
  if (Game_Controls->Eated_Food && Game_Controls->Key_Picked) {
    finish_once(Call_Once, kFinishWait);
  } else {
    Call_Once = true;
    // The kitchen closed on him: the failed panel names the countdown under the objective
    // button, since the level's clock still has time on it and "time ran out" beside it misleads.
    if (Level_Fail) Level_Fail->reason = LossReason::countdown;
    fail_after(kFailDelay);
  }
}

void Level12_manager::register_type(Registry& registry) {
  using L = Level12_manager;
  registry.add<L>("Level12_manager")
      .inherit<LevelScript>()
      .field("CalledOnce", &L::CalledOnce)
      .field("Call_Once", &L::Call_Once);
}

}  // namespace hb
