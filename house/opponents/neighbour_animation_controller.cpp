// The house owner's state table, his sound cycles and the capture.
// May touch: what neighbour_animation_controller.h lists.
#include "house/opponents/neighbour_animation_controller.h"

#include "house/opponents/neighbour_controller.h"
#include "house/outcomes/level_failed.h"
#include "house/player/game_controller.h"

namespace hb {

namespace {

// The greeting and the kick end this long before their clips do, so the next move overlaps
// their last second.
constexpr float kClipOverlap = 1.0f;
// With the player on another floor the failed panel comes this much sooner than after a
// punch, as there is no run to the player in between.
constexpr float kOtherFloorHeadStart = 3.0f;

}  // namespace

// ---------------------------------------------------------------- life

Neighbour_animationController::Neighbour_animationController() { use_late_update(); }

void Neighbour_animationController::start() {
  animation_source = object().get_component_in_children<ClipPlayer>(true);
  if (animation_source && Punching_anim) animation_source->set_speed(Punching_anim->name, kPunchSpeed);
}

// ---------------------------------------------------------------- the state table

// The state table runs after every component's update, timed sequence and delayed call of the
// frame, so it sees each frame's final flags and a sound cycle that ends this frame restarts
// this frame. It runs while the game is paused too, as sounds and the capture go on in real time.

void Neighbour_animationController::late_update() {
  if (isidle) {
    play_clip(idle_anim);
    // Idle has no sound of its own; its cycle is a frame long.
    if (!Sound_played) start_sound_cycle(0);
  } else if (iswalking) {
    play_clip(walking_anim);
    if (!Sound_played) {
      if (running_soundsource) running_soundsource->set_enabled(true);
      start_sound_cycle(length_of(Walking_sound));
    }
  } else if (isrunning) {
    play_clip(running_anim);
    if (!Sound_played) {
      if (talking_onPhoneSoundsource) talking_onPhoneSoundsource->stop();
      if (running_soundsource) running_soundsource->play();
      start_sound_cycle(length_of(running_sound));
    }
  } else if (istalking_onPhone) {
    play_clip(talking_onphone_anim);
    // The call stays silent until the player has peeked; it is heard from the frame after.
    if (!Sound_played && !phone_must_stay_silent()) {
      if (talking_onPhoneSoundsource && talking_onphone_sound) talking_onPhoneSoundsource->play_one_shot(talking_onphone_sound);
      start_sound_cycle(length_of(talking_onphone_sound));
    }
  } else if (isPunching) {
    if (running_soundsource) running_soundsource->stop();
    if (talking_onPhoneSoundsource) talking_onPhoneSoundsource->stop();
    if (!Sound_played) {
      if (punching_sounsource && punching_sound) punching_sounsource->play_one_shot(punching_sound);
      start_sound_cycle(length_of(punching_sound));
    }
  }
}

void Neighbour_animationController::play_clip(const std::shared_ptr<const AnimationClip>& clip) {
  // Asking for the clip that is already playing keeps it running without a rewind.
  if (animation_source && clip) animation_source->play(clip->name);
}

void Neighbour_animationController::start_sound_cycle(float length) {
  Sound_played = true;
  start_sequence(Wait_untilSoundisPlayed(length));
}

Sequence Neighbour_animationController::Wait_untilSoundisPlayed(float time) {
  co_await wait_real(time);
  Sound_played = false;
}

// ---------------------------------------------------------------- the capture

Sequence Neighbour_animationController::Player_spotted() {
  clear_state_flags();
  if (Hello_thereSoundsource && Hello_there_sound) Hello_thereSoundsource->play_one_shot(Hello_there_sound);
  play_clip(Pointing_anim);
  co_await wait_real(length_of(Pointing_anim) - kClipOverlap);
  const bool same_floor = Neighbour_controls && Player_controls &&
                          Neighbour_controls->Neighbour_On_Floor == Player_controls->Player_On_Floor;
  if (same_floor) {
    Neighbour_controls->Walk_towardsPlayer = true;
    isrunning = true;
  } else if (level_getfailed) {
    start_sequence(level_getfailed->MissionFailed(Let_himPunched_forT - kOtherFloorHeadStart));
  }
}

Sequence Neighbour_animationController::Neighbour_KickingPlayer() {
  clear_state_flags();
  play_clip(Kicking_anim);
  co_await wait_real(length_of(Kicking_anim) - kClipOverlap);
  play_clip(Punching_anim);
  isPunching = true;
  if (level_getfailed) start_sequence(level_getfailed->MissionFailed(Let_himPunched_forT));
}

void Neighbour_animationController::clear_state_flags() {
  isidle = false;
  iswalking = false;
  isrunning = false;
  istalking_onPhone = false;
}

bool Neighbour_animationController::phone_must_stay_silent() const {
  return Player_controls && Player_controls->NeedtoPeek_first;
}

float Neighbour_animationController::length_of(const std::shared_ptr<const AnimationClip>& clip) {
  return clip ? clip->length : 0.0f;
}

float Neighbour_animationController::length_of(const std::shared_ptr<const AudioClip>& clip) {
  return clip ? clip->length : 0.0f;
}

}  // namespace hb
