/*
 * Supplies the helpers that the houses' scripts call from their own update. A script passes
 * target_index to WaypointSearches::step and, on true, calls request_search; when its goal is met
 * it calls finish_once. The latches belong to the scripts and are passed by reference, so the
 * helpers keep no state of their own.
 */
#include "house/outcomes/levels/level_script.h"

#include <algorithm>

#include "house/opponents/neighbour_animation_controller.h"
#include "house/opponents/neighbour_controller.h"
#include "house/opponents/out_side_house.h"
#include "house/opponents/searching_for_player.h"
#include "house/outcomes/level_cleared.h"
#include "house/outcomes/level_failed.h"
#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

bool WaypointSearches::lists(int target) const {
  return std::find(set.begin(), set.end(), target) != set.end() || std::find(clear.begin(), clear.end(), target) != clear.end();
}

// With set {4}, clear {8} and a false latch, target 4 returns true once and then false while he
// walks there; target 8 does the same in reverse. A target of -1 matches nothing as long as the
// lists hold real indexes.
bool WaypointSearches::step(int target, bool& latch) const {
  if (latch && std::find(clear.begin(), clear.end(), target) != clear.end()) {
    latch = false;
    return true;
  }
  if (!latch && std::find(set.begin(), set.end(), target) != set.end()) {
    latch = true;
    return true;
  }
  return false;
}

int LevelScript::target_index() const {
  if (!Neighbour_Controls) return -1;
  const int length = static_cast<int>(Neighbour_Controls->Neighbour_Path.size());
  if (length == 0) return -1;
  // Count_Length is subtracted from the path's size: 30 waypoints with a Count_Length of 24 give
  // index 6.
  return length - Neighbour_Controls->Count_Length;
}

void LevelScript::request_search() {
  if (Search_Player) Search_Player->ShouldSearchfor_palyer = true;
}

Sequence LevelScript::Quick_Finish(float wait) {
  co_await wait_real(wait);
  if (Game_Controls) Game_Controls->MissionAccomplished = true;
}

void LevelScript::finish_once(bool& latch, float wait) {
  if (latch) return;
  // Raised before the wait begins, since scripts call this every frame and would otherwise start a
  // new sequence each time.
  latch = true;
  start_sequence(Quick_Finish(wait));
}

void LevelScript::fail_after(float seconds) {
  if (Level_Fail) start_sequence(Level_Fail->MissionFailed(seconds));
}

void LevelScript::walk(bool on) {
  if (Neighbour_Controls) Neighbour_Controls->Follow_path = on;
  if (Anim_Neighbour) {
    Anim_Neighbour->isrunning = on;
    // The idle pose outranks the walk in his animation table, so a walking figure drops it.
    Anim_Neighbour->isidle = !on;
  }
}

int LevelScript::thrown_out() const { return OutSide_House ? OutSide_House->Counting_objects : 0; }

void LevelScript::register_fields(Registry& registry) {
  using L = LevelScript;
  registry.add<L>("LevelScript")
      .field("Game_Controls", &L::Game_Controls)
      .field("Neighbour_Controls", &L::Neighbour_Controls)
      .field("Search_Player", &L::Search_Player)
      .field("Anim_Neighbour", &L::Anim_Neighbour)
      .field("Level_Clear", &L::Level_Clear)
      .field("Level_Fail", &L::Level_Fail)
      .field("OutSide_House", &L::OutSide_House);
}

}  // namespace hb
