// A loading screen's progress bar and percentage: both start from 0 each time the screen is
// shown and grow with game time. On the bar's image.
// May touch: its own image and percentText.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hb {

class LoadingImage : public Component {
 public:
  Ref<ui::Text> percentText;
  float speed = 23;       // percentage points per second
  float moveSpeed = 127;  // kept for the scenes that set it; nothing reads it
  Ref<ui::Image> charImage;  // likewise

  void start() override;
  void on_enable() override;
  void update() override;

  float percent() const { return per; }

 private:
  Ref<ui::Image> img;
  float per = 0;
  void reset();
};

}  // namespace hb
