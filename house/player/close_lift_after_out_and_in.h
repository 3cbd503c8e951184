// A trigger volume under the lift doors: when the player steps through, the doors close.
// May touch: the Door and Animator on this object or its nearest ancestor.
#pragma once

#include "platform/core/component.h"

namespace hb {

class closeLiftAfterOutAndIn : public Component {
 public:
  void on_trigger_enter(Collider& other) override;
};

}  // namespace hb
