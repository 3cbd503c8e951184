// What every house's plot script shares: the references a scene gives it (the player
// controller, the neighbour's three components, the level's clear and fail paths), the
// neighbour's place on his patrol, the waypoint-search rule and the quick finish. Houses 2 to
// 15 each derive one script from it; house 1 has none.
// May touch: the components in its fields (flags only) and its own sequences.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace hb {

class Game_controller;
class Level_cleared;
class Level_failed;
class Neighbour_animationController;
class Neighbour_controller;
class OutSideHouse;
class Registry;
class Searching_forPlayer;

// Searches at chosen points of the patrol. The neighbour walks toward one waypoint for many
// frames, so the latch, not the frame, decides: each departure toward a listed waypoint asks
// for at most one search, and a waypoint whose list already agrees with the latch is passed.
struct WaypointSearches {
  std::vector<int> set;
  std::vector<int> clear;

  WaypointSearches(std::initializer_list<int> set_list, std::initializer_list<int> clear_list)
      : set(set_list), clear(clear_list) {}
  bool lists(int target) const;
  // True when this frame asks for a search; flips the latch as it does.
  bool step(int target, bool& latch) const;
};

class LevelScript : public Component {
 public:
  Ref<Game_controller> Game_Controls;
  Ref<Neighbour_controller> Neighbour_Controls;
  Ref<Searching_forPlayer> Search_Player;
  Ref<Neighbour_animationController> Anim_Neighbour;
  Ref<Level_cleared> Level_Clear;
  Ref<Level_failed> Level_Fail;
  Ref<OutSideHouse> OutSide_House;  // the outdoor counter, in the houses that count throws

  // Real seconds, then the player controller's MissionAccomplished; the clear follows.
  Sequence Quick_Finish(float wait);

  static void register_fields(Registry& registry);

 protected:
  // The index of the waypoint the neighbour walks toward; -1 without a neighbour or patrol.
  int target_index() const;
  void request_search();
  // Starts the quick finish the first time it is asked for.
  void finish_once(bool& latch, float wait);
  void fail_after(float seconds);
  void walk(bool on);  // patrol on or off, with the run flag the animation follows
  int thrown_out() const;  // what the outdoor counter has counted; 0 without one
};

}  // namespace hb
