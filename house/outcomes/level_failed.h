// The house's second fail path: a capture by the neighbour, a vehicle hit or an objective
// script's deadline ends the house here, without the luck chance, after a real-time delay
// that lets the capture or the hit play out. One per house scene.
// May touch: the objects in its fields, its Sound_controller, the overlay canvas (found by
// name), the time scale, the Prefs ("LvlFailedAdCallDB", "CompletedLevel"), the analytics seam.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"
#include "house/outcomes/result_screens.h"

namespace hb {

class Sound_controller;

class Level_failed : public Component {
 public:
  // ---- fields, in scene order
  Ref<Object> Failed_panel;
  Ref<Object> Third_person_Controller;  // the player's character
  Ref<Sound_controller> Sound_controls;
  bool Failed_once = false;  // the failed panel has been shown
  Ref<ui::Text> reason_label;  // says why the house was lost
  // What the next MissionFailed reports; a vehicle hit says so before it starts one.
  LossReason reason = LossReason::caught;

  // ---- timed sequences
  // Seconds of real time before the house is lost; callers run it on their own component.
  Sequence MissionFailed(float time);
};

}  // namespace hb
