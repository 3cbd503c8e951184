// The cut to the dog when it attacks: the main camera goes dark, a second camera looks at the
// dog, and two seconds of game time later the main camera is back.
// May touch: the Camera on mainCam, AnimCam's activation and rotation, the object tagged "dog".
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class cameraChanger : public Component {
 public:
  // The changer of the scene created last; reads null once the scene unloads.
  static inline Ref<cameraChanger> Instance;

  Ref<Object> mainCam;
  Ref<Object> AnimCam;

  void created() override;

  void changer();
  void reverseCamera();

 private:
  void set_main_camera_enabled(bool enabled);
};

}  // namespace hb
