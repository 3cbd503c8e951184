// The root of a screen layout. Everything under a canvas is laid out in reference units: the
// designer works at reference_resolution and the canvas scales that to the real screen,
// matching the width, the height or a blend of both, so one layout fits a 19.5:9 phone and a
// 16:9 desktop. Canvases draw in sort_order (higher on top); a canvas below another canvas
// is part of that canvas's layout and order. May touch: the UI system's screen size.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace hb::ui {

class Canvas : public Component {
 public:
  int sort_order = 0;
  glm::vec2 reference_resolution{1920.0f, 1080.0f};
  // 0 follows the width, 1 the height. The game is played in landscape, where phones differ
  // from desktops in width, so following the height keeps buttons the same size and lets the
  // extra width open up between the edges.
  float match_width_or_height = 1.0f;

  // Pixels per reference unit on a screen of this size.
  float scale_factor(glm::vec2 screen_size) const;
  // The whole screen: a canvas always covers it.
  static ScreenRect screen_rect(glm::vec2 screen_size) { return {{0.0f, 0.0f}, screen_size}; }
};

}  // namespace hb::ui
