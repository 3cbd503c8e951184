/*
 * Turns a text alignment into a rect fraction through its enum position.
 */
#include "platform/ui/ui_types.h"

namespace hb::ui {

glm::vec2 alignment_fraction(TextAlignment alignment) {
  const int index = static_cast<int>(alignment);
  // middle_right has index 5: column 2, row 1, hence (1.0, 0.5).
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace hb::ui
