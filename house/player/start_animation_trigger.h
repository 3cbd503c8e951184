// On each city cinematic: plays one of its sounds at random while the cinematic runs and, when
// the cinematic ends or is skipped, hands over to the mission text.
// May touch: the objects of animationSounds; the city controller's skip button and objective
// panel (through its link in state/).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class StartAnimationTrigger : public Component {
 public:
  std::vector<Ref<Object>> animationSounds;
  int sound = 0;  // index of the sound object playing

  void Play_AnimationSound();
  void ShowInstructionPanel();
};

}  // namespace hb
