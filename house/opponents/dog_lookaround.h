// A figure that only watches the player: it faces the player every frame.
// May touch: its own rotation.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class Dog_Lookaround : public Component {
 public:
  Ref<Object> Player_obj;  // from the scene: the player

  void update() override;
};

}  // namespace hb
