// The left-handed layout: it mirrors the rects it lists from left to right while the player's
// left-handed setting is on (the joystick goes to the right thumb, the thumb buttons to the
// left), and back when it is off. What it does not list (the pause button, the counters)
// stays where the scene put it. Read every frame, so the switch shows as soon as the controls
// are on the screen again (they are switched off while the pause panel shows).
// May touch: its children's UiRects.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb::ui {

class UiRect;

// A rect mirrored about the middle of its parent.
void mirror_horizontally(UiRect& rect);

class HandedLayout : public Component {
 public:
  std::vector<Ref<Object>> rects;  // scene-configured

  void update() override;
  bool mirrored() const { return mirrored_; }

 private:
  void mirror_all();

  bool mirrored_ = false;
};

}  // namespace hb::ui
