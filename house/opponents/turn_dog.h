// A turning point at one end of a dog's beat: when the dog's body walks in, the dog turns
// left or right. The turn runs here, on this volume's object.
// May touch: the scene's first dog (through its turn sequences).
#pragma once

#include "platform/core/component.h"

namespace hb {

class Collider;

class turnDog : public Component {
 public:
  bool left = false;  // from the scene: turn the dog left (true) or right

  void on_trigger_enter(Collider& other) override;
};

}  // namespace hb
