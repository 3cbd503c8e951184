// The mission-accomplished sequence of a house: when the house's own objective is met (the
// player controller's MissionAccomplished) or the player looks at the exit object once it is
// armed, a burst of bubbles, a countdown, the objective banner with a typed-out message and,
// after the delay, the cleared panel (saying what was done) with the level frozen. It pays
// nothing and saves no progress. On the player's object in each house scene.
// May touch: the objects, labels and sources in its fields, its Sound_controller, the player
// controller on its object, the main camera and the Physics service (the exit ray), the time
// scale, the Prefs ("LvlCompleteAdCallDB").
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/particle_effect.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"

namespace hb {

class Game_controller;
class Sound_controller;

class Level_cleared : public Component {
 public:
  // ---- fields, in scene order
  bool Now = false;          // arms the exit check
  bool Calledonce = false;   // a clear has fired
  bool Cleared_Once = false;  // the cleared panel has been shown
  float delay = 0;           // seconds from the clear to the panel, from Call_clearafterT
  Ref<Object> Cleared_panel;
  Ref<Object> Third_Person_Controller;  // the player's character
  Ref<Object> clear_collider;           // the exit object, shown by whoever sets Now
  Ref<Sound_controller> Sound_controls;
  Ref<Game_controller> Game_controls;  // the controller on this object, taken at start
  float Time_remainingUntoClear = 0;   // seconds, counting down to the panel
  float Call_clearafterT = 0;          // seconds
  bool Start_countdown = false;
  Ref<Object> Objective_achieved;  // the objective-achieved banner
  Ref<ui::Text> Timer_toBe_displayed;
  Ref<ui::Text> Animatedtext_tobeDisplayed;
  std::string Char_array;  // the message typed out
  float speed = 0;         // real seconds per typed character
  int character_index = 0;
  std::vector<Ref<AudioSource>> audios;  // this object's sources, taken at start
  Ref<AudioSource> Typewritersound_source;
  Ref<AudioSource> Bubble_switch_source;
  Ref<ParticleEffect> Bubble_particlesOnclear;
  bool Cleared_Call = false;  // the clear through MissionAccomplished has fired
  // The cleared panel's own line: the banner's message goes with the banner, and the panel
  // would otherwise not say what was done.
  Ref<ui::Text> panel_message;

  // ---- life
  void start() override;
  void update() override;

  // ---- timed sequences
  Sequence Missionaccomplished();
  Sequence Activate_objectiveachieved();
  Sequence Display_Result();

 private:
  void count_down(float dt);
  bool exit_in_sight() const;
  void clear();
};

}  // namespace hb
