// The volume outside the house that counts what the player throws out of it (objects on the
// throwable layer). After a count it rests for 6.5 seconds of real time, so a pile thrown
// together counts once. Several houses make the count their objective.
// May touch: its label.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"

namespace hb {

class Collider;

class OutSideHouse : public Component {
 public:
  bool DontRepeat = false;  // resting after a count
  int Counting_objects = 0;  // read by the house scripts
  Ref<ui::Text> Objectsto_ThrowText;  // from the scene, may be empty: how many are still to go
  int Number_Objectstothrow = 0;      // from the scene: what the label counts down from

  void on_trigger_enter(Collider& other) override;

  Sequence Resset();
};

}  // namespace hb
