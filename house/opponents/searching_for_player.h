// Whether the house owner finds the player. A search is requested through
// ShouldSearchfor_palyer (the level scripts, the main door, or the player coming too close);
// it checks the distance at intervals, stops him to turn when the player is near, and a clear
// sight line then means the player is spotted and the capture begins. A search that finds
// nothing gives up after Searching_maxtime and sends him back to his patrol. There is no
// field-of-view angle: distances and one ray decide.
// May touch: the neighbour's rotation, his controller's Follow_path, his animation flags, the
// capture sequence, the HUD's pause button and joystick.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/button.h"

namespace hb {

class Game_controller;
class GamePlay_UiController;
class Neighbour_animationController;
class Neighbour_controller;

class Searching_forPlayer : public Component {
 public:
  // ---- fields, in scene order
  Ref<Neighbour_animationController> Anim_Neighbour;
  Ref<Neighbour_controller> Neighbour_controls;
  Ref<GamePlay_UiController> GUI_Controller;
  bool ShouldSearchfor_palyer = false;  // request; consumed within the frame it is seen
  bool Playerfound = false;
  bool Turnaroundtowards_player = false;
  bool Spotted = false;
  bool Walk_away = false;  // a search has just given up; true for 1 second
  bool Neighbour_Turnedaround = false;
  float Duration_inbetweenSearches = 0;  // real seconds between two distance checks
  float Playerfound_distance = 0;        // found radius, and the sight ray's length
  float Rotate_towardsdistance = 0;      // stop-and-turn radius
  float Searching_maxtime = 0;           // real seconds before a search gives up
  Ref<Object> Player_obj;
  bool Distance_SearchPlayer = false;  // coming close starts a search
  float Minimum_DistancetoPlayer = 0;
  bool On_DistanceCallOnetime = false;  // the proximity trigger is disarmed
  Ref<Game_controller> Game_Controls;
  Ref<ui::Button> Pause_Button;

  // ---- life
  void update() override;

  // ---- timed sequences (real time)
  Sequence Searching();
  // `paired_search` is the Searching loop started with this give-up; see the .cpp for why
  // the give-up ends it.
  Sequence Playernotfound_WalkAway(SequenceHandle paired_search = {});
  Sequence Reset();

 private:
  void proximity_trigger();
  void start_requested_search();
  void turn_and_look(float dt);
  void spot_player();
  void send_back();
  float distance_to_player() const;
  bool mission_accomplished() const;

  bool warned_no_game_controls_ = false;
};

}  // namespace hb
