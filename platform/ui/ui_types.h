// Value types shared by the user-interface objects: screen rectangles and the small enums
// that scenes name as words ("radial", "middle_center"). Screen space is in pixels with the
// origin at the top-left corner and y growing downwards, the way touches and the draw lists
// arrive; anchors and pivots use the same orientation ((0,0) top-left, (1,1) bottom-right).
// May touch: nothing but the registry's field codecs.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/registry.h"

namespace hb::ui {

struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  // Half-open, so two rects that share an edge never both take a touch on it.
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  // Whether the two share any area (rects that only touch do not).
  bool overlaps(const ScreenRect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How an image shows a partial fill_amount. Horizontal fills from the left edge, vertical
// from the bottom edge, radial clockwise from twelve o'clock; none draws the whole image.
enum class FillMethod { none, horizontal, vertical, radial };

enum class TextAlignment {
  upper_left,
  upper_center,
  upper_right,
  middle_left,
  middle_center,
  middle_right,
  lower_left,
  lower_center,
  lower_right,
};

// Where a text alignment puts the text inside its rect, as fractions of the rect: (0,0) is
// the top-left corner.
glm::vec2 alignment_fraction(TextAlignment alignment);

template <class E, std::size_t N>
using EnumNames = std::array<std::pair<E, std::string_view>, N>;

inline constexpr EnumNames<FillMethod, 4> kFillMethodNames{{
    {FillMethod::none, "none"},
    {FillMethod::horizontal, "horizontal"},
    {FillMethod::vertical, "vertical"},
    {FillMethod::radial, "radial"},
}};

inline constexpr EnumNames<TextAlignment, 9> kTextAlignmentNames{{
    {TextAlignment::upper_left, "upper_left"},
    {TextAlignment::upper_center, "upper_center"},
    {TextAlignment::upper_right, "upper_right"},
    {TextAlignment::middle_left, "middle_left"},
    {TextAlignment::middle_center, "middle_center"},
    {TextAlignment::middle_right, "middle_right"},
    {TextAlignment::lower_left, "lower_left"},
    {TextAlignment::lower_center, "lower_center"},
    {TextAlignment::lower_right, "lower_right"},
}};

// Reads an enum from its word; a wrong word names every accepted one, so a scene author
// sees the fix in the message.
template <class E, std::size_t N>
struct EnumFieldCodec {
  static void read(const EnumNames<E, N>& names, E& out, const Json& j) {
    if (j.is_string()) {
      const std::string word = j.get<std::string>();
      for (const auto& [value, name] : names) {
        if (name == word) {
          out = value;
          return;
        }
      }
    }
    throw FieldError("expected " + kind(names) + ", found " + j.dump());
  }
  static Json write(const EnumNames<E, N>& names, E v) {
    for (const auto& [value, name] : names) {
      if (value == v) return std::string(name);
    }
    return nullptr;
  }
  static std::string kind(const EnumNames<E, N>& names) {
    std::string words = "one of";
    for (const auto& entry : names) words += " \"" + std::string(entry.second) + "\"";
    return words;
  }
};

}  // namespace hb::ui

namespace hb {

template <>
struct FieldCodec<ui::FillMethod> {
  using Codec = ui::EnumFieldCodec<ui::FillMethod, 4>;
  static void read(ui::FillMethod& out, const Json& j, LoadContext&) { Codec::read(ui::kFillMethodNames, out, j); }
  static Json write(ui::FillMethod v) { return Codec::write(ui::kFillMethodNames, v); }
  static std::string kind() { return Codec::kind(ui::kFillMethodNames); }
};

template <>
struct FieldCodec<ui::TextAlignment> {
  using Codec = ui::EnumFieldCodec<ui::TextAlignment, 9>;
  static void read(ui::TextAlignment& out, const Json& j, LoadContext&) {
    Codec::read(ui::kTextAlignmentNames, out, j);
  }
  static Json write(ui::TextAlignment v) { return Codec::write(ui::kTextAlignmentNames, v); }
  static std::string kind() { return Codec::kind(ui::kTextAlignmentNames); }
};

}  // namespace hb
