// Draws the scene's UI objects each frame onto a Dear ImGui draw list, back to front as the
// UI service orders them: images (flat or pictured, with horizontal, vertical and radial
// fills), texts (wrapped and aligned in their rects), buttons through their image's tint and
// sprite for the normal, pressed and disabled states, the focused text field's caret, and
// the on-screen joystick's knob following the thumb. Compass markers are UI images placed
// by their overlay, so they come out of the same walk. May touch: the world (reads only),
// the texture cache, the draw list.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/backend/sdl/ui_fonts.h"

struct ImDrawList;

namespace hb {
class World;
}

namespace hb::ui {
struct Sprite;
}

namespace hb::gl {

class UiPainter {
 public:
  // The draw-list texture of a picture (the window's texture cache; tests give their own).
  using Textures = std::function<void*(const ui::Sprite& sprite)>;

  UiPainter(Textures textures, const UiFonts& fonts) : textures_(std::move(textures)), fonts_(fonts) {}

  // real_time drives the caret's blink. Returns the elements drawn.
  std::size_t paint(const World& world, ImDrawList& draw_list, double real_time);
  // The player's text size, 1 = as the scene says. A text grows only as far as its rect has
  // room for it, so a bigger size never runs a label over its neighbours.
  void set_text_scale(float scale) { text_scale_ = scale; }

 private:
  Textures textures_;
  float text_scale_ = 1.0f;
  const UiFonts& fonts_;
};

}  // namespace hb::gl
