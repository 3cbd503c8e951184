// The flame's waver: a new random level rate times a second, approached smoothly.
#include "house/player/light_flicker.h"

#include <algorithm>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/light.h"

namespace hb {

void LightFlicker::start() {
  if (auto* light = get_component<Light>()) base_ = light->intensity;
  current_ = target_ = base_;
}

void LightFlicker::update() {
  auto* light = get_component<Light>();
  const float dt = time().delta_time;
  if (!light || dt <= 0) return;
  if (random().range(0.0f, 1.0f) < rate * dt) target_ = base_ * (1.0f + random().range(-depth, depth));
  current_ += (target_ - current_) * std::min(1.0f, dt * rate);
  light->intensity = current_;
}

}  // namespace hb
