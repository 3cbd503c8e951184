// A label: UTF-8 text in one size and colour, placed inside its rect by its alignment. Labels
// take no touches unless raycast_target is set, so a caption never steals a press from the
// button under it. May touch: nothing outside its object.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace hb::ui {

class Text : public Component {
 public:
  std::string text;
  int font_size = 32;  // reference units
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
  TextAlignment alignment = TextAlignment::middle_center;
  bool raycast_target = false;
};

}  // namespace hb::ui
