// Brings the walking owner back when a still figure of him is put away: a sleeping figure
// carries it, and the house script that hides the figure (he wakes) gets the patrolling owner
// in its place without knowing which object that is. Only its own object being switched off
// counts: a parent switched off, or the scene being torn down, shows nothing.
// May touch: the activation of the object in its field.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class ShowWhenHidden : public Component {
 public:
  Ref<Object> shown;

  void on_disable() override;
};

}  // namespace hb
