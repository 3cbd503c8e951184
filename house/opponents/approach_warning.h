// A volume on the owner's way home that lets the burglar hear him coming: when the owner
// (tagged "Neighbour") walks into it, the audio source on its object plays its clip once,
// with the clip's caption, once per house (switching the object off would cut the sound). A
// first house places one on the street, some seconds before the main gate.
// May touch: the audio source on its own object, the Prefs ("SFX")
#pragma once

#include "platform/core/component.h"

namespace hb {

class ApproachWarning : public Component {
 public:
  bool warned = false;  // the owner has passed; it does not sound again

  void on_trigger_enter(Collider& other) override;
};

}  // namespace hb
