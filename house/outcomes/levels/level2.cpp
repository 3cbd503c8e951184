/*
 * Each frame first handles what depends on the neighbour, his searches and his falling asleep, and
 * then what depends on the player's food and key flags. The steps are tied together by those flags
 * and by one door object, whose layer both private methods change.
 */
#include "house/outcomes/levels/level2.h"

#include "house/opponents/neighbour_animation_controller.h"
#include "house/opponents/neighbour_controller.h"
#include "house/outcomes/level_cleared.h"
#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

// The latch starts false, so waypoint 4 raises it and waypoint 8 lowers it, each with a search,
// and the next lap can repeat the pair.
const WaypointSearches kSearches{{4}, {8}};
constexpr int kNoDoorLayer = 0;
constexpr int kHingedDoorLayer = 10;

}  // namespace

void Level2::update() {
  if (kSearches.step(target_index(), call_AfterCall)) request_search();
  if (Neighbour_Controls && Neighbour_Controls->Follow_path && Neighbour_Controls->Loop_Counter > 1) fall_asleep();
  // The patrol steps above need no player controller; everything below does.
  if (!Game_Controls) return;
  if (Game_Controls->Eated_Food && !Call_OnceOnly) {
    if (Key_ToActivate) Key_ToActivate->set_active(true);
    Call_OnceOnly = true;
  }
  if (Game_Controls->Eated_Food && Game_Controls->Key_Picked && !Called_Once) arm_exit();
}

void Level2::fall_asleep() {
  // The caller has already checked Neighbour_Controls. Dropping Follow_path also stops update from
  // calling this again on the next frame, as there is no separate latch.
  Neighbour_Controls->Follow_path = false;
  if (Asleep_Neighbour) Asleep_Neighbour->set_active(true);
  if (Anim_Neighbour) {
    Anim_Neighbour->isrunning = false;
    Anim_Neighbour->isidle = true;
  }
  if (AddLayer_DoorTo) AddLayer_DoorTo->set_layer(kNoDoorLayer);
}

// Each missing reference is skipped on its own, but Called_Once is raised regardless, so the exit
// is armed in a single pass and not retried.
void Level2::arm_exit() {
  if (Level_Clear && Level_Clear->clear_collider) Level_Clear->clear_collider->set_active(true);
  if (AddLayer_DoorTo) AddLayer_DoorTo->set_layer(kHingedDoorLayer);
  if (Level_Clear) Level_Clear->Now = true;
  Called_Once = true;
}

void Level2::register_type(Registry& registry) {
  using L = Level2;
  registry.add<L>("Level2")
      .inherit<LevelScript>()
      .field("Asleep_Neighbour", &L::Asleep_Neighbour)
      .field("AddLayer_DoorTo", &L::AddLayer_DoorTo)
      .field("Key_ToActivate", &L::Key_ToActivate)
      .field("call_AfterCall", &L::call_AfterCall)
      .field("Call_OnceOnly", &L::Call_OnceOnly)
      .field("Called_Once", &L::Called_Once);
}

}  // namespace hb
