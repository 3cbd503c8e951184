#include "platform/backend/sdl/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <string_view>

#include <imgui.h>

#include "platform/packages/joystick.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/core/world.h"

namespace hb::gl {
namespace {

constexpr int kRadialSteps = 96;

ImVec2 im(glm::vec2 v) { return {v.x, v.y}; }

ImU32 im_color(Color c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A point on the rect's edge in the direction `turn` (0..1 clockwise from twelve o'clock).
glm::vec2 edge_point(const ui::ScreenRect& r, float turn) {
  const float angle = turn * 2.0f * std::numbers::pi_v<float>;
  const glm::vec2 dir{std::sin(angle), -std::cos(angle)};
  const glm::vec2 half = r.size() * 0.5f;
  const float reach = std::min(std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : FLT_MAX,
                               std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : FLT_MAX);
  return r.center() + dir * reach;
}

// A pie of the rect from twelve o'clock clockwise over `fill` of a turn, in the picture's
// own coordinates, as one fan of triangles.
void radial_fill(ImDrawList& dl, const ui::ScreenRect& r, float fill, ImTextureID tex, ImU32 col) {
  const bool textured = tex != nullptr;
  const int steps = std::max(1, static_cast<int>(std::ceil(fill * kRadialSteps)));
  if (textured) dl.PushTextureID(tex);
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto uv_of = [&](glm::vec2 p) {
    if (!textured) return white;
    const glm::vec2 t = (p - r.min) / glm::max(r.size(), glm::vec2{1e-3f});
    return ImVec2{t.x, t.y};
  };
  dl.PrimReserve(steps * 3, steps + 2);
  const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
  dl.PrimWriteVtx(im(r.center()), uv_of(r.center()), col);
  for (int i = 0; i <= steps; ++i) {
    const glm::vec2 p = edge_point(r, fill * static_cast<float>(i) / static_cast<float>(steps));
    dl.PrimWriteVtx(im(p), uv_of(p), col);
  }
  for (int i = 0; i < steps; ++i) {
    dl.PrimWriteIdx(base);
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
  }
  if (textured) dl.PopTextureID();
}

// tex is null for a flat rectangle of the colour.
void draw_picture(ImDrawList& dl, ui::ScreenRect r, ImTextureID tex, ImU32 col, ui::FillMethod method, float fill) {
  if (fill <= 0.0f) return;
  glm::vec2 uv0{0.0f}, uv1{1.0f};
  switch (method) {
    case ui::FillMethod::none: break;
    case ui::FillMethod::horizontal:
      r.max.x = r.min.x + r.size().x * fill;
      uv1.x = fill;
      break;
    case ui::FillMethod::vertical:
      r.min.y = r.max.y - r.size().y * fill;
      uv0.y = 1.0f - fill;
      break;
    case ui::FillMethod::radial:
      if (fill < 1.0f) return radial_fill(dl, r, fill, tex, col);
      break;
  }
  if (tex) dl.AddImage(tex, im(r.min), im(r.max), im(uv0), im(uv1), col);
  else dl.AddRectFilled(im(r.min), im(r.max), col);
}

// How a UI object is moved when drawn: the on-screen joystick's knob (its first child)
// follows the stick.
glm::vec2 knob_offset(const Object& object) {
  const Object* parent = object.parent();
  const Joystick* stick = parent ? parent->get_component<Joystick>() : nullptr;
  if (!stick || parent->children().empty() || parent->children().front() != &object) return glm::vec2{0.0f};
  const ui::ScreenRect base = ui::screen_rect(*parent);
  const glm::vec2 half = base.size() * 0.5f;
  // A floating stick's knob sits under the thumb that placed it.
  const glm::vec2 centre = stick->floating_centre().value_or(base.center()) - base.center();
  return centre + glm::vec2{stick->input().x, -stick->input().y} * half * 0.5f;
}

struct TextLayout {
  glm::vec2 end{0.0f};  // just after the last character, for a caret
  float line_height = 0.0f;
};

// The size a text is drawn at: the scene's, times the player's text size as far as the
// longest line still fits the rect's width and every line its height; never below the scene's.
float text_pixels(const UiFonts& fonts, const ui::Text& text, const ui::ScreenRect& r, float scale, float text_scale) {
  const float base = std::max(1.0f, static_cast<float>(text.font_size) * scale);
  if (text_scale <= 1.0f || text.text.empty()) return base * std::max(text_scale, 0.5f);
  ImFont* font = fonts.for_size(base);
  float widest = 0.0f;
  int lines = 0;
  for (std::size_t at = 0; at <= text.text.size();) {
    const std::size_t newline = std::min(text.text.find('\n', at), text.text.size());
    const char* first = text.text.data() + at;
    widest = std::max(widest, font->CalcTextSizeA(base, FLT_MAX, 0.0f, first, text.text.data() + newline).x);
    ++lines;
    at = newline + 1;
  }
  float grown = base * text_scale;
  if (widest > 0.0f) grown = std::min(grown, base * r.size().x / widest);
  grown = std::min(grown, r.size().y / static_cast<float>(lines));
  return std::max(base, grown);
}

TextLayout draw_text(ImDrawList& dl, const UiFonts& fonts, const ui::Text& text, const ui::ScreenRect& r, float scale,
                     float text_scale) {
  const float pixels = text_pixels(fonts, text, r, scale, text_scale);
  ImFont* font = fonts.for_size(pixels);
  const float font_scale = pixels / font->FontSize;
  const float wrap = std::max(1.0f, r.size().x);
  // Lines first, so each one can be placed by the alignment on its own.
  std::vector<std::string_view> lines;
  const char* p = text.text.data();
  const char* end = p + text.text.size();
  while (p < end) {
    const char* newline = std::find(p, end, '\n');
    const char* line_end = font->CalcWordWrapPositionA(font_scale, p, newline, wrap);
    if (line_end == p) line_end = std::min(newline, p + 1);  // a word wider than the rect
    lines.emplace_back(p, static_cast<std::size_t>(line_end - p));
    p = line_end;
    while (p < newline && *p == ' ') ++p;  // wrapped lines drop the space they broke at
    if (p == newline && newline < end) ++p;
  }
  if (lines.empty() || text.text.ends_with('\n')) lines.emplace_back();
  const glm::vec2 align = ui::alignment_fraction(text.alignment);
  const float block = pixels * static_cast<float>(lines.size());
  float y = r.min.y + (r.size().y - block) * align.y;
  const ImU32 col = im_color(text.color);
  TextLayout layout{{r.min.x, y}, pixels};
  for (std::string_view line : lines) {
    // An empty line has no data pointer, and ImGui reads a null end as "up to the NUL".
    const float width =
        line.empty() ? 0.0f : font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
    const float x = r.min.x + (r.size().x - width) * align.x;
    if (!line.empty()) dl.AddText(font, pixels, {x, y}, col, line.data(), line.data() + line.size());
    layout.end = {x + width, y};
    y += pixels;
  }
  return layout;
}

void draw_caret(ImDrawList& dl, const TextLayout& at, Color color, double real_time) {
  if (std::fmod(real_time, 1.0) >= 0.5) return;  // blinks once a second
  const float x = at.end.x + 2.0f;
  dl.AddLine({x, at.end.y + at.line_height * 0.1f}, {x, at.end.y + at.line_height * 0.95f}, im_color(color),
             std::max(1.0f, at.line_height * 0.06f));
}

void draw_knob(ImDrawList& dl, const Joystick& stick, const ui::ScreenRect& r) {
  if (!stick.object().children().empty()) return;  // the scene draws its own knob
  const glm::vec2 half = r.size() * 0.5f;
  const float radius = std::min(half.x, half.y);
  dl.AddCircle(im(r.center()), radius * 0.95f, IM_COL32(255, 255, 255, 90), 48, std::max(2.0f, radius * 0.04f));
  const glm::vec2 knob = r.center() + glm::vec2{stick.input().x, -stick.input().y} * radius * 0.5f;
  dl.AddCircleFilled(im(knob), radius * 0.4f, IM_COL32(255, 255, 255, stick.held() ? 170 : 110), 32);
}

// Two rings, dark outside light, so the focus shows on any colour of button.
void draw_focus_ring(ImDrawList& dl, const ui::ScreenRect& r) {
  const float w = std::max(3.0f, std::min(r.size().x, r.size().y) * 0.06f);
  const glm::vec2 out{w * 1.5f};
  dl.AddRect(im(r.min - out), im(r.max + out), IM_COL32(0, 0, 0, 220), w, 0, w * 1.2f);
  dl.AddRect(im(r.min - out * 0.5f), im(r.max + out * 0.5f), IM_COL32(255, 214, 64, 255), w * 0.6f, 0, w);
}

}  // namespace

std::size_t UiPainter::paint(const World& world, ImDrawList& dl, double real_time) {
  const ui::UiSystem* system = world.service<ui::UiSystem>();
  if (!system) return 0;
  const ui::InputField* focused = system->focused_field();
  const ui::Text* caret_text = focused ? focused->text_component.get() : nullptr;
  const std::vector<ui::UiElement> elements = system->elements();
  for (const ui::UiElement& e : elements) {
    const Object& o = *e.object;
    ui::ScreenRect r = e.rect;
    const glm::vec2 shift = knob_offset(o);
    r.min += shift;
    r.max += shift;
    if (const ui::Image* image = o.get_component<ui::Image>(); image && image->enabled()) {
      const ui::Button* button = o.get_component<ui::Button>();
      const bool tinted = button && button->enabled();
      const std::shared_ptr<const ui::Sprite> swapped = tinted ? button->state_sprite() : nullptr;
      const ui::Sprite* sprite = swapped ? swapped.get() : image->sprite.get();
      const Color color = tinted ? multiply(image->color, button->state_color()) : image->color;
      draw_picture(dl, r, sprite ? textures_(*sprite) : nullptr, im_color(color), image->fill_method,
                   image->shown_fill());
    }
    if (const Joystick* stick = o.get_component<Joystick>(); stick && stick->enabled() && stick->activated()) {
      draw_knob(dl, *stick, r);
    }
    if (const ui::Text* text = o.get_component<ui::Text>(); text && text->enabled()) {
      const TextLayout layout = draw_text(dl, fonts_, *text, r, e.scale, text_scale_);
      if (text == caret_text) draw_caret(dl, layout, text->color, real_time);
    }
  }
  if (const auto* focus = world.service<ui::UiFocus>()) {
    if (const Object* ringed = focus->focused(world)) draw_focus_ring(dl, ui::screen_rect(*ringed));
  }
  return elements.size();
}

}  // namespace hb::gl
