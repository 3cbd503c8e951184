// The player's footstep loops: one looping source for running, one for walking. A started loop
// keeps playing muted while the other one sounds, so a switch between walking and running only
// swaps the mutes; the player controller stops the loop of the mode it enters to restart it.
// May touch: its two audio sources, the Prefs ("SFX").
#pragma once

#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class Looping_soundEffects : public Component {
 public:
  Ref<AudioSource> runningAudioSource;
  Ref<AudioSource> walkAudioSource;

  void PlayRun();
  void Play_Walk();
  void PausSound();
  void Stop_Walking_Sound();
  void Stop_Running_Sound();
  void walking();
  void NoWalking();

 private:
  void play_loop(const Ref<AudioSource>& sounding, const Ref<AudioSource>& silenced);
};

}  // namespace hb
