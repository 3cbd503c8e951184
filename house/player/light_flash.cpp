// The blast's flare.
#include "house/player/light_flash.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/render/light.h"

namespace hb {

void LightFlash::on_enable() {
  auto* light = get_component<Light>();
  if (!light) return;
  // The -1 marks the intensity as unread. A later enable finds the light already dimmed by the
  // fade, so reading it again would lower the peak.
  if (peak_ < 0) peak_ = light->intensity;
  light->intensity = peak_;
  left_ = seconds;
}

void LightFlash::update() {
  auto* light = get_component<Light>();
  if (!light || seconds <= 0 || left_ <= 0) return;
  left_ = std::max(0.0f, left_ - time().unscaled_delta_time);
  light->intensity = peak_ * left_ / seconds;
}

}  // namespace hb
