// The splash: on the first menu load of the process an animated splash plays for the length
// of its clip, hiding the menu, then reveals it; a return from a house through its home
// actions reveals the menu at once. On the splash object of the menu scene.
// May touch: the objects in ObjectsToActivate and its own object.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "state/menu_flags.h"

namespace hb {

class splashScript : public Component, public splashScriptStatics {
 public:
  // fromHome comes from splashScriptStatics: the HUD's home actions set it before they load
  // the menu, and nothing clears it, so the splash is skipped for the rest of the process.

  std::shared_ptr<const AnimationClip> clip;  // the splash; its length is how long it stays
  Ref<ClipPlayer> videoPlayer;                // plays clip on its own with the scene
  std::vector<Ref<Object>> ObjectsToActivate;

  void start() override;
  Sequence closePlayer();
  void splashOffImmidiate();
};

}  // namespace hb
