/*
 * Holds fill amounts within 0..1, testing for NaN first because std::clamp would let it through.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace hb::ui {

void Image::set_fill_amount(float amount) { fill_amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

float Image::shown_fill() const {
  if (fill_method == FillMethod::none) return 1.0f;
  return std::isnan(fill_amount) ? 0.0f : std::clamp(fill_amount, 0.0f, 1.0f);
}

}  // namespace hb::ui
