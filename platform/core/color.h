// A colour as the game stores it: red, green, blue and alpha floats in 0..1.
#pragma once

namespace hb {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace hb
