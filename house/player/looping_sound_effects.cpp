// Footstep loops. The sound setting gates only the start of a loop: the mutes switch either
// way, so turning sound on mid-house takes effect at the next start.
#include "house/player/looping_sound_effects.h"

#include "state/sound_rules.h"

namespace hb {

namespace {

void stop_source(const Ref<AudioSource>& source) {
  if (source) source->stop();
}

}  // namespace

void Looping_soundEffects::play_loop(const Ref<AudioSource>& sounding, const Ref<AudioSource>& silenced) {
  if (!sounding) return;
  if (sounding->is_playing()) return;
  if (sfx_on(prefs())) sounding->play();
  sounding->set_mute(false);
  if (silenced) silenced->set_mute(true);
}

void Looping_soundEffects::PlayRun() { play_loop(runningAudioSource, walkAudioSource); }

void Looping_soundEffects::Play_Walk() { play_loop(walkAudioSource, runningAudioSource); }

void Looping_soundEffects::PausSound() {
  stop_source(runningAudioSource);
  stop_source(walkAudioSource);
}

void Looping_soundEffects::Stop_Walking_Sound() { stop_source(walkAudioSource); }

void Looping_soundEffects::Stop_Running_Sound() { stop_source(runningAudioSource); }

// Bound by older scenes to the movement notifications; deliberately silent.
void Looping_soundEffects::walking() {}

void Looping_soundEffects::NoWalking() { PausSound(); }

}  // namespace hb
