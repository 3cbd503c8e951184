/*
 * Turns a screen size in pixels into the rectangles that the captions, the debug overlay and the
 * adverts occupy. Two scales are at work: the captions and debug overlay multiply fixed reference
 * rectangles by overlay_scale, while the adverts multiply sizes in points by advert_scale. Both
 * scales follow the height alone, so a wider screen moves the centred and right-hand pieces
 * without enlarging them. Nothing is stored; each result comes from the arguments and the
 * constants here.
 */
#include "platform/ui/overlay_places.h"

#include <algorithm>

namespace hb::ui {

namespace {

constexpr float kReferenceHeight = 1080.0f;
// Between the run toggle (left) and the context buttons (right), below every panel's buttons.
constexpr float kCaptionHalfWidth = 380.0f;
constexpr float kCaptionTop = 865.0f;
constexpr float kCaptionBottom = 1060.0f;
// Below the loot counter and the OBJECTIVE and HELP buttons, above the joystick.
constexpr glm::vec2 kDebugMin{40.0f, 240.0f};
constexpr glm::vec2 kDebugMax{640.0f, 640.0f};

constexpr glm::vec2 kBannerPoints{320.0f, 50.0f};
constexpr glm::vec2 kRectBannerPoints{300.0f, 250.0f};

}  // namespace

float overlay_scale(glm::vec2 screen) { return screen.y / kReferenceHeight; }

ScreenRect caption_band(glm::vec2 screen) {
  const float s = overlay_scale(screen);
  const float centre = screen.x * 0.5f;
  return {{centre - kCaptionHalfWidth * s, kCaptionTop * s}, {centre + kCaptionHalfWidth * s, kCaptionBottom * s}};
}

ScreenRect debug_overlay_area(glm::vec2 screen) {
  const float s = overlay_scale(screen);
  return {kDebugMin * s, kDebugMax * s};
}

// A 1080-high screen gives 3, so the 320 x 50 banner takes 960 x 150 pixels. Screens 360 high or
// less stay at 1, so a point never shrinks below a pixel.
float advert_scale(glm::vec2 screen) { return std::max(1.0f, screen.y / 360.0f); }

ScreenRect bottom_banner_area(glm::vec2 screen) {
  const glm::vec2 size = kBannerPoints * advert_scale(screen);
  const float left = (screen.x - size.x) * 0.5f;
  return {{left, screen.y - size.y}, {left + size.x, screen.y}};
}

ScreenRect top_left_rect_banner_area(glm::vec2 screen) { return {{0.0f, 0.0f}, kRectBannerPoints * advert_scale(screen)}; }

ScreenRect banner_advert_area(AdPosition position, AdSize size, glm::vec2 screen) {
  const float points = advert_scale(screen);
  const glm::vec2 extent{static_cast<float>(size.width) * points, static_cast<float>(size.height) * points};
  // What the advert leaves free on each axis: the whole of it pushes the advert to the far edge,
  // half of it centres the advert.
  const float right = screen.x - extent.x;
  const float bottom = screen.y - extent.y;
  glm::vec2 at{right * 0.5f, bottom};
  switch (position) {
    case AdPosition::top: at = {right * 0.5f, 0.0f}; break;
    case AdPosition::bottom: at = {right * 0.5f, bottom}; break;
    case AdPosition::top_left: at = {0.0f, 0.0f}; break;
    case AdPosition::top_right: at = {right, 0.0f}; break;
    case AdPosition::bottom_left: at = {0.0f, bottom}; break;
    case AdPosition::bottom_right: at = {right, bottom}; break;
    case AdPosition::center: at = {right * 0.5f, bottom * 0.5f}; break;
  }
  return {at, at + extent};
}

}  // namespace hb::ui
