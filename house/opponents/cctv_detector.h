// A CCTV camera's detection volume: walking into it sounds the alarm and fails the level.
// The alarm sounds once per level: 2.5 seconds after a catch the alarm source is switched off
// for good, while later catches still fail the level.
// May touch: the audio source on its object, the level timer.
#pragma once

#include "platform/core/component.h"

namespace hb {

class Collider;

class cctvDetector : public Component {
 public:
  void on_trigger_enter(Collider& other) override;
  void OffAlarm();
};

}  // namespace hb
