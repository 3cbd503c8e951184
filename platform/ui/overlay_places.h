// Where the window draws its own overlays over the game: the captions of what is heard, the
// debug overlay (F3) and the banner adverts. They are placed like the HUD, in reference units of a screen 1080
// high, so the HUD's layouts can keep clear of them at any shape of screen (a test checks
// every HUD prefab against them at 16:9 and 19.5:9). May touch: nothing.
#pragma once

#include <glm/glm.hpp>

#include "platform/services/ads_sdk.h"
#include "platform/ui/ui_types.h"

namespace hb::ui {

// Pixels per reference unit on this screen: the HUD's canvases follow the height.
float overlay_scale(glm::vec2 screen);
// Captions stack upwards from the bottom of this band, centred, wrapped to its width.
ScreenRect caption_band(glm::vec2 screen);
// The debug overlay is drawn inside this rect, below the HUD's top-left buttons.
ScreenRect debug_overlay_area(glm::vec2 screen);
// Pixels per point of an advert's size: a phone's 320-point banner spans about half the width
// of a landscape screen.
float advert_scale(glm::vec2 screen);
// Where the standard banner (320 x 50 points) covers the screen when it sits at the bottom
// centre, as the menu places it: the menu's screens keep what a player reads or taps out of it.
ScreenRect bottom_banner_area(glm::vec2 screen);
// Where the medium rectangle (300 x 250 points) covers the screen at the top left, where the
// adverts' settings place it: the menu's loading screen shows it.
ScreenRect top_left_rect_banner_area(glm::vec2 screen);
// A banner advert of this size at this position, in pixels. Its points grow with the screen's
// height as a phone's density does, so a medium rectangle covers most of a landscape screen's
// height: the screens that show one keep their pieces out of this rect.
ScreenRect banner_advert_area(AdPosition position, AdSize size, glm::vec2 screen);

}  // namespace hb::ui
