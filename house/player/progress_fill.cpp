// The filling bar.
#include "house/player/progress_fill.h"

#include "platform/core/time.h"
#include "platform/ui/image.h"

namespace hb {

void ProgressFill::on_enable() {
  if (auto* image = get_component<ui::Image>()) image->set_fill_amount(0.0f);
}

void ProgressFill::update() {
  auto* image = get_component<ui::Image>();
  if (!image || seconds <= 0) return;
  // Each frame adds its share: over 3 seconds, a frame of 0.03 adds 0.01. While game time stands
  // still, so does the bar.
  image->set_fill_amount(image->fill_amount + time().delta_time / seconds);
}

}  // namespace hb
