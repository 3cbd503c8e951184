// A picture or a flat colour on the screen, optionally partly filled (progress bars, timers,
// the energy meter). With raycast_target off the image is only a picture: touches go through
// it to whatever lies below. May touch: nothing outside its object.
#pragma once

#include <memory>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_types.h"

namespace hb::ui {

class Image : public Component {
 public:
  Color color;
  std::shared_ptr<const Sprite> sprite;  // null draws a flat rectangle of the colour
  FillMethod fill_method = FillMethod::none;
  float fill_amount = 1.0f;
  bool raycast_target = true;

  // Keeps the fill within 0..1, so code that adds to it every frame stops at full.
  void set_fill_amount(float amount);
  // What the renderer draws, whatever was written into the field.
  float shown_fill() const;
};

}  // namespace hb::ui
