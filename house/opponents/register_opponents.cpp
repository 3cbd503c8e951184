// The house opponents' component types and their scene fields. Every field is listed, the
// code-kept ones too, so the scenario runner and the inspector can read them and a scene may
// preset them.
#include "house/opponents/figure_pose.h"
#include "house/opponents/register_opponents.h"

#include "house/opponents/approach_warning.h"
#include "house/opponents/neighbour_animation_controller.h"
#include "house/opponents/neighbour_controller.h"
#include "house/opponents/searching_for_player.h"
#include "house/opponents/show_when_hidden.h"
#include "house/outcomes/level_cleared.h"
#include "house/outcomes/level_failed.h"
#include "house/player/game_controller.h"
#include "house/player/gameplay_ui_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

// A preset does not always survive start(): Count_Length and Loop_Counter are overwritten every
// time, and Doors_soundSource too once Sound_sources has more than two entries. With four
// waypoints Count_Length becomes 4, so he first heads for index 4 - 4 = 0 whatever the scene gave.
void register_neighbour_controller(Registry& registry) {
  using N = Neighbour_controller;
  // Speed serves both the patrol and the run at the player and is 0 unless preset. Dooris_closed
  // has to be true before he opens a door of either kind, so a preset of false holds him back
  // until a closing volume sets it again. The private door_opened_from_ is not listed and stays at
  // the origin until he opens an interior door.
  registry.add<N>("Neighbour_controller")
      .field("Player_obj", &N::Player_obj)
      .field("Clear_script", &N::Clear_script)
      .field("anim_onNeighbour", &N::anim_onNeighbour)
      .field("Player_search", &N::Player_search)
      .field("time_forPhonetalk", &N::time_forPhonetalk)
      .field("Neighbour_Path", &N::Neighbour_Path)
      .field("Speed", &N::Speed)
      .field("Count_Length", &N::Count_Length)
      .field("Loop_Counter", &N::Loop_Counter)
      .field("Follow_path", &N::Follow_path)
      .field("Walk_towardsPlayer", &N::Walk_towardsPlayer)
      .field("Neighbour_Hitted", &N::Neighbour_Hitted)
      .field("isSlipped", &N::isSlipped)
      .field("Using_phone", &N::Using_phone)
      .field("Opendoors", &N::Opendoors)
      .field("Sound_sources", &N::Sound_sources)
      .field("Doors_soundSource", &N::Doors_soundSource)
      .field("main_door_open", &N::main_door_open)
      .field("Dooris_closed", &N::Dooris_closed)
      .field("open_controller_0", &N::open_controller_0)
      .field("close_controller_0", &N::close_controller_0)
      .field("close_controller_1", &N::close_controller_1)
      .field("close_controller_2", &N::close_controller_2)
      .field("open_controllerdoor_3", &N::open_controllerdoor_3)
      .field("close_controller_3", &N::close_controller_3)
      .field("Close_colliders", &N::Close_colliders)
      .field("Door_to_OpenClose", &N::Door_to_OpenClose)
      .field("Neighbour_On_Floor", &N::Neighbour_On_Floor);
}

// Neighbour_controller works with two of these flags: opening the main door raises
// ShouldSearchfor_palyer, and while Spotted is true a thrown object no longer counts as a strike
// on him.
void register_searching(Registry& registry) {
  using S = Searching_forPlayer;
  // The strings repeat the members' spelling, odd ones such as ShouldSearchfor_palyer included, so
  // a member renamed alone would no longer match its registered name.
  registry.add<S>("Searching_forPlayer")
      .field("Anim_Neighbour", &S::Anim_Neighbour)
      .field("Neighbour_controls", &S::Neighbour_controls)
      .field("GUI_Controller", &S::GUI_Controller)
      .field("ShouldSearchfor_palyer", &S::ShouldSearchfor_palyer)
      .field("Playerfound", &S::Playerfound)
      .field("Turnaroundtowards_player", &S::Turnaroundtowards_player)
      .field("Spotted", &S::Spotted)
      .field("Walk_away", &S::Walk_away)
      .field("Neighbour_Turnedaround", &S::Neighbour_Turnedaround)
      .field("Duration_inbetweenSearches", &S::Duration_inbetweenSearches)
      .field("Playerfound_distance", &S::Playerfound_distance)
      .field("Rotate_towardsdistance", &S::Rotate_towardsdistance)
      .field("Searching_maxtime", &S::Searching_maxtime)
      .field("Player_obj", &S::Player_obj)
      .field("Distance_SearchPlayer", &S::Distance_SearchPlayer)
      .field("Minimum_DistancetoPlayer", &S::Minimum_DistancetoPlayer)
      .field("On_DistanceCallOnetime", &S::On_DistanceCallOnetime)
      .field("Game_Controls", &S::Game_Controls)
      .field("Pause_Button", &S::Pause_Button);
}

// More than one state flag may be preset, but late_update() acts on the first raised in the order
// idle, walking, running, phone, punching. With isidle and iswalking both true he idles.
void register_animation_controller(Registry& registry) {
  using A = Neighbour_animationController;
  // start() replaces animation_source with the ClipPlayer it finds, or with null, so a preset is
  // lost. Sound_played is cleared by the end of a running sound cycle, and a preset of true starts
  // none, which keeps the state sounds silent. Let_himPunched_forT is cut by 3 when the player is
  // on another floor: 8 gives 5 seconds there.
  registry.add<A>("Neighbour_animationController")
      .field("Player_controls", &A::Player_controls)
      .field("Neighbour_controls", &A::Neighbour_controls)
      .field("level_getfailed", &A::level_getfailed)
      .field("iswalking", &A::iswalking)
      .field("isrunning", &A::isrunning)
      .field("isidle", &A::isidle)
      .field("istalking_onPhone", &A::istalking_onPhone)
      .field("Sound_played", &A::Sound_played)
      .field("isPunching", &A::isPunching)
      .field("animation_source", &A::animation_source)
      .field("walking_anim", &A::walking_anim)
      .field("running_anim", &A::running_anim)
      .field("idle_anim", &A::idle_anim)
      .field("talking_onphone_anim", &A::talking_onphone_anim)
      .field("Pointing_anim", &A::Pointing_anim)
      .field("Kicking_anim", &A::Kicking_anim)
      .field("Punching_anim", &A::Punching_anim)
      .field("sound_sources", &A::sound_sources)
      .field("running_soundsource", &A::running_soundsource)
      .field("talking_onPhoneSoundsource", &A::talking_onPhoneSoundsource)
      .field("punching_sounsource", &A::punching_sounsource)
      .field("Hello_thereSoundsource", &A::Hello_thereSoundsource)
      .field("Walking_sound", &A::Walking_sound)
      .field("running_sound", &A::running_sound)
      .field("talking_onphone_sound", &A::talking_onphone_sound)
      .field("punching_sound", &A::punching_sound)
      .field("Hello_there_sound", &A::Hello_there_sound)
      .field("Let_himPunched_forT", &A::Let_himPunched_forT);
}

}  // namespace

// One name stands for the whole group in the check below, which holds because all six types are
// added in the same call. A type added here belongs after that check, or a second call would add
// it twice.
void register_opponent_types(Registry& registry) {
  // The app and test fixtures may both ask; the registry refuses a type twice.
  if (registry.find("Neighbour_controller")) return;
  register_neighbour_controller(registry);
  register_searching(registry);
  register_animation_controller(registry);
  // The pose goes through the FieldCodec in figure_pose.h, which uses the words of
  // kFigurePoseNames, such as "reading". It is applied by hold() when the figure is enabled, so a
  // pose changed later shows only after another hold() or enabling.
  registry.add<FigurePose>("FigurePose").field("pose", &FigurePose::pose);
  registry.add<ApproachWarning>("ApproachWarning").field("warned", &ApproachWarning::warned);
  registry.add<ShowWhenHidden>("ShowWhenHidden").field("shown", &ShowWhenHidden::shown);
}

}  // namespace hb
