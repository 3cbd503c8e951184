#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace hb::ui {

float Canvas::scale_factor(glm::vec2 screen_size) const {
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen_size.x <= 0 || screen_size.y <= 0) {
    return 1.0f;
  }
  // Blending in log space keeps a half-way match symmetric: a screen twice as wide and half
  // as tall as the reference keeps a scale of 1.
  const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
  const float log_width = std::log2(screen_size.x / reference_resolution.x);
  const float log_height = std::log2(screen_size.y / reference_resolution.y);
  return std::exp2(log_width + (log_height - log_width) * match);
}

}  // namespace hb::ui
