#include "house/outcomes/level_cleared.h"

#include <cmath>

#include "house/outcomes/typewriter.h"
#include "house/player/game_controller.h"
#include "house/player/level_sequences.h"
#include "platform/physics/physics.h"
#include "platform/services/prefs.h"
#include "platform/render/camera.h"
#include "platform/core/world.h"
#include "state/keys.h"
#include "state/object_names.h"
#include "state/sound_controller.h"

namespace hb {

namespace {

constexpr float kExitRayLength = 4.0f;
constexpr std::string_view kExitTag = names::kExitTag;
// The countdown label stops where it would show 0.
constexpr float kCountdownEnd = 0.5f;
constexpr double kBannerDelay = 2.0;

void play_own_clip_once(const Ref<AudioSource>& source) {
  if (source) source->play_one_shot(source->clip);
}

}  // namespace

// ---------------------------------------------------------------- life

void Level_cleared::start() {
  Time_remainingUntoClear = Call_clearafterT;
  delay = Call_clearafterT;
  audios.clear();
  for (AudioSource* source : object().get_components<AudioSource>()) audios.emplace_back(source);
  // A player object with fewer sources than the two the sequence plays simply stays quiet.
  Typewritersound_source = audios.size() > 0 ? audios[0] : nullptr;
  Bubble_switch_source = audios.size() > 1 ? audios[1] : nullptr;
  Game_controls = get_component<Game_controller>();
}

void Level_cleared::update() {
  if (Start_countdown) count_down(time().delta_time);
  if (Now && !Calledonce && exit_in_sight()) clear();
  if (Game_controls && Game_controls->MissionAccomplished && !Cleared_Call) {
    clear();
    Cleared_Call = true;
  }
}

void Level_cleared::count_down(float dt) {
  Time_remainingUntoClear -= dt;
  if (Timer_toBe_displayed) {
    Timer_toBe_displayed->text = std::to_string(static_cast<long long>(std::floor(Time_remainingUntoClear)));
  }
  if (Time_remainingUntoClear <= kCountdownEnd) Start_countdown = false;
}

bool Level_cleared::exit_in_sight() const {
  auto* physics = world().service<Physics>();
  const Camera* camera = main_camera(world());
  if (!physics || !camera) return false;
  const Transform& view = camera->transform();
  const auto hit = physics->raycast(view.position(), view.forward(), kExitRayLength);
  return hit && hit->object && hit->object->compare_tag(kExitTag);
}

void Level_cleared::clear() {
  // The exit and the objective may both be met before the panel opens; the sequence plays
  // once, or the message would type at double speed over a second burst.
  if (Calledonce) return;
  Start_countdown = true;
  if (Bubble_particlesOnclear) {
    Bubble_particlesOnclear->object().set_active(true);
    Bubble_particlesOnclear->play();
  }
  start_level_sequence(*this, Activate_objectiveachieved());
  play_own_clip_once(Bubble_switch_source);
  start_level_sequence(*this, Missionaccomplished());
  Calledonce = true;
}

// ---------------------------------------------------------------- timed sequences

Sequence Level_cleared::Activate_objectiveachieved() {
  co_await wait_real(kBannerDelay);
  if (Objective_achieved) Objective_achieved->set_active(true);
  start_level_sequence(*this, Display_Result());
}

Sequence Level_cleared::Display_Result() {
  for (;;) {
    co_await wait_real(speed);
    if (typewriter_step(Char_array, character_index, Animatedtext_tobeDisplayed.get())) {
      play_own_clip_once(Typewritersound_source);
    }
  }
}

Sequence Level_cleared::Missionaccomplished() {
  if (Cleared_Once) co_return;
  co_await wait_real(delay);
  if (Cleared_panel) Cleared_panel->set_active(true);
  // The banner that typed what was done goes with the panel's arrival; the panel says it
  // again, or a player who looked away reads only "MISSION ACCOMPLISHED" and no why.
  if (panel_message) panel_message->text = Char_array;
  // Its 0 has nothing left to count and would sit by the pause button under the panel.
  if (Timer_toBe_displayed) Timer_toBe_displayed->object().set_active(false);
  if (Sound_controls) Sound_controls->StopallSounds = true;
  if (Objective_achieved) Objective_achieved->set_active(false);
  if (Third_Person_Controller) Third_Person_Controller->set_active(false);
  world().set_time_scale(0);
  Cleared_Once = true;
  prefs().set_int(keys::kLvlCompleteAdCallDB, 1);
}

}  // namespace hb
