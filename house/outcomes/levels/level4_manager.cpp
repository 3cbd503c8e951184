/*
 * Runs the waypoint searches every frame, then turns a hit on the neighbour into a win, provided
 * the searcher has not spotted the player.
 */
#include "house/outcomes/levels/level4_manager.h"

#include "house/opponents/neighbour_controller.h"
#include "house/opponents/searching_for_player.h"
#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

// With the latch starting true, a lap in rising order searches at 6, 11, 18 and 23, and passes 29.
const WaypointSearches kSearches{{11, 23, 29}, {6, 18}};

}  // namespace

void Level4_manager::update() {
  if (kSearches.step(target_index(), CalledOnce)) request_search();
  if (!Neighbour_Controls || !Neighbour_Controls->Neighbour_Hitted) return;
  // Without a searcher he counts as not having spotted anyone.
  const bool spotted = Search_Player && Search_Player->Spotted;
  if (spotted || !Game_Controls) return;
  // Set directly, with no Quick_Finish wait.
  Game_Controls->MissionAccomplished = true;
  Neighbour_Controls->Neighbour_Hitted = false;
}

void Level4_manager::register_type(Registry& registry) {
  using L = Level4_manager;
  registry.add<L>("Level4_manager").inherit<LevelScript>().field("CalledOnce", &L::CalledOnce);
}

}  // namespace hb
