// A safe zone: while the player stands in it, the guarded dog's detection volume is off.
// May touch: the box collider of `dog`.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class Collider;

class dogTriggerHandler : public Component {
 public:
  Ref<Object> dog;  // from the scene: the guarded dog

  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

 private:
  void set_detection(bool on);
};

}  // namespace hb
