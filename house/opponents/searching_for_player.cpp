// The search: proximity trigger, the distance checks, the turn and the sight ray, giving up.
// May touch: what searching_for_player.h lists.
#include "house/opponents/searching_for_player.h"

#include <glm/glm.hpp>

#include "house/opponents/neighbour_animation_controller.h"
#include "house/opponents/neighbour_controller.h"
#include "house/opponents/waypoint_walk.h"
#include "house/outcomes/result_screens.h"
#include "house/player/game_controller.h"
#include "house/player/gameplay_ui_controller.h"
#include "platform/core/log.h"
#include "platform/packages/joystick.h"
#include "platform/physics/physics.h"
#include "state/house_rules.h"
#include "state/object_names.h"

namespace hb {

namespace {

constexpr double kProximityRearm = 10.0;  // real seconds before coming close counts again
constexpr double kWalkAwayFlag = 1.0;     // real seconds Walk_away stays raised

}  // namespace

// ---------------------------------------------------------------- each frame

void Searching_forPlayer::update() {
  proximity_trigger();
  start_requested_search();
  if (Playerfound && Turnaroundtowards_player && !Neighbour_Turnedaround) turn_and_look(time().delta_time);
}

void Searching_forPlayer::proximity_trigger() {
  if (!Player_obj || !Distance_SearchPlayer || On_DistanceCallOnetime) return;
  if (!(distance_to_player() < Minimum_DistancetoPlayer)) return;
  if (!Game_Controls) {
    // Without the player controller there is no telling whether the house is already won.
    if (!warned_no_game_controls_) {
      log::warning("Searching_forPlayer on \"" + object().path() +
                   "\": Distance_SearchPlayer is on but Game_Controls is empty; the proximity search is off");
      warned_no_game_controls_ = true;
    }
    return;
  }
  if (mission_accomplished()) return;
  ShouldSearchfor_palyer = true;
  start_sequence(Reset());
  On_DistanceCallOnetime = true;
}

void Searching_forPlayer::start_requested_search() {
  if (!ShouldSearchfor_palyer) return;
  const SequenceHandle search = start_sequence(Searching());
  start_sequence(Playernotfound_WalkAway(search));
  ShouldSearchfor_palyer = false;
}

void Searching_forPlayer::turn_and_look(float dt) {
  if (!Player_obj) return;
  const glm::vec3 player = Player_obj->transform().position();
  const glm::vec3 here = transform().position();
  const glm::vec3 towards = player - here;
  const glm::quat facing = transform().rotation();
  transform().set_rotation(turn_slerp(facing, look_rotation(towards, facing), dt));

  Physics* physics = world().service<Physics>();
  if (!physics) return;
  const auto hit = physics->raycast(here, towards, Playerfound_distance);
  if (!hit || !hit->object || !hit->object->compare_tag(names::kPlayerTag) || Spotted) return;
  if (house_rules(world()).strike && Neighbour_controls && Neighbour_controls->Neighbour_Hitted) return;
  // Once the house is won he may still walk in, but he no longer catches anyone.
  if (house_won(world())) return;
  spot_player();
}

void Searching_forPlayer::spot_player() {
  if (Object* player = world().find_with_tag(names::kPlayerTag)) {
    const glm::quat facing = transform().rotation();
    transform().set_rotation(look_rotation(player->transform().position() - transform().position(), facing));
  }
  if (Pause_Button) Pause_Button->interactable = false;
  if (Anim_Neighbour) start_sequence(Anim_Neighbour->Player_spotted());
  Spotted = true;
  Neighbour_Turnedaround = true;
  if (GUI_Controller && GUI_Controller->Joistick) GUI_Controller->Joistick->object().set_active(false);
}

// ---------------------------------------------------------------- timed sequences

Sequence Searching_forPlayer::Searching() {
  while (!Turnaroundtowards_player && !Walk_away) {
    co_await wait_real(Duration_inbetweenSearches);
    if (!Player_obj) continue;
    const float d = distance_to_player();
    if (!(d < Playerfound_distance)) continue;
    Playerfound = true;
    if (!(d < Rotate_towardsdistance)) continue;
    Turnaroundtowards_player = true;
    if (Anim_Neighbour) {
      Anim_Neighbour->isidle = true;
      Anim_Neighbour->isrunning = false;
    }
    if (Neighbour_controls) Neighbour_controls->Follow_path = false;
  }
}

// The give-up also ends the search loop it was started with. Left alone, that loop only
// notices a give-up if one of its checks happens to fall inside the one second Walk_away is
// raised; with checks further apart than that it would search on for the rest of the level,
// and could stop the neighbour again after he had been sent back, with no give-up left to
// release him.
Sequence Searching_forPlayer::Playernotfound_WalkAway(SequenceHandle paired_search) {
  co_await wait_real(Searching_maxtime);
  if (Spotted) co_return;
  stop_sequence(paired_search);
  Walk_away = true;
  Playerfound = false;
  Turnaroundtowards_player = false;
  send_back();
  co_await wait_real(kWalkAwayFlag);
  Walk_away = false;
}

void Searching_forPlayer::send_back() {
  if (house_rules(world()).search_waits_for_explosion) {
    if (!Game_Controls || !Game_Controls->Explsion_Occured) return;
    if (Neighbour_controls) Neighbour_controls->Follow_path = true;
    if (Anim_Neighbour) {
      Anim_Neighbour->isrunning = true;
      Anim_Neighbour->isidle = false;
    }
    return;
  }
  const bool struck = Neighbour_controls && Neighbour_controls->Neighbour_Hitted;
  if (struck) {
    if (Anim_Neighbour) Anim_Neighbour->isidle = true;
    return;
  }
  if (Neighbour_controls) Neighbour_controls->Follow_path = true;
  if (Anim_Neighbour) {
    Anim_Neighbour->isrunning = true;
    Anim_Neighbour->isidle = false;
  }
}

Sequence Searching_forPlayer::Reset() {
  co_await wait_real(kProximityRearm);
  On_DistanceCallOnetime = false;
}

// ---------------------------------------------------------------- helpers

float Searching_forPlayer::distance_to_player() const {
  return glm::distance(Player_obj->transform().position(), transform().position());
}

bool Searching_forPlayer::mission_accomplished() const { return Game_Controls && Game_Controls->MissionAccomplished; }

}  // namespace hb
