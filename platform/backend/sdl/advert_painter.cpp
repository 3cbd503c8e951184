/*
 * Paints the adverts that the network reports as showing, straight onto ImGui's foreground list
 * and so above the ImGui windows. Each call reads the network's current state and keeps nothing
 * between frames, so it has to run every frame, between ImGui's NewFrame and Render. Banners take
 * their place and scale from the shared overlay layout, while the full-screen advert scales with
 * the screen height. Only pictures are made here: the close box and the "Tap to close" line handle
 * no input.
 */
#include "platform/backend/sdl/advert_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include <imgui.h>

#include "platform/ui/overlay_places.h"

namespace hb::gl {
namespace {

void centred_text(ImDrawList& dl, ImFont* font, float size, ImVec2 centre, ImU32 colour, const std::string& text) {
  // AddText places text by its top left corner, so half the measured size is taken off: text 200
  // wide centred on 640 starts at 540. FLT_MAX and the 0 wrap width keep it on one line.
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
  dl.AddText(font, size, {centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f}, colour, text.c_str());
}

// A house: walls, roof and a lit window, the game's own picture of itself.
void house_picture(ImDrawList& dl, ImVec2 c, float s) {
  // s is half the wall width. The roof overhangs to 1.2 s on each side and peaks 1.1 s above c, so
  // s = 100 fills 240 by 210. Walls go first, as later shapes cover earlier ones.
  dl.AddRectFilled({c.x - s, c.y - s * 0.2f}, {c.x + s, c.y + s}, IM_COL32(120, 90, 70, 255));
  dl.AddTriangleFilled({c.x - s * 1.2f, c.y - s * 0.2f}, {c.x + s * 1.2f, c.y - s * 0.2f}, {c.x, c.y - s * 1.1f},
                       IM_COL32(150, 50, 40, 255));
  dl.AddRectFilled({c.x - s * 0.7f, c.y + s * 0.1f}, {c.x - s * 0.2f, c.y + s * 0.5f}, IM_COL32(250, 210, 100, 255));
  dl.AddRectFilled({c.x + s * 0.2f, c.y + s * 0.2f}, {c.x + s * 0.6f, c.y + s}, IM_COL32(60, 40, 30, 255));
}

void draw_banner(ImDrawList& dl, ImFont* font, const AdOnScreen& banner, glm::vec2 screen) {
  const ui::ScreenRect area = ui::banner_advert_area(banner.position, banner.size, screen);
  const float scale = ui::advert_scale(screen);  // the area's points to pixels
  const ImVec2 size{area.size().x, area.size().y};
  const ImVec2 at{area.min.x, area.min.y};
  const ImVec2 end{area.max.x, area.max.y};
  dl.AddRectFilled(at, end, IM_COL32(28, 36, 60, 245));
  dl.AddRect(at, end, IM_COL32(250, 210, 100, 255), 0, 0, 2);
  dl.AddText(font, 12 * scale, {at.x + 4, at.y + 2}, IM_COL32(200, 200, 200, 255), "Advertisement");
  const bool rectangle = banner.kind == AdKind::rect_banner;
  if (rectangle) house_picture(dl, {at.x + size.x * 0.5f, at.y + size.y * 0.45f}, size.x * 0.18f);
  centred_text(dl, font, (rectangle ? 15 : 16) * scale,
               {at.x + size.x * 0.5f, rectangle ? end.y - 30 * scale : at.y + size.y * 0.6f}, IM_COL32(255, 255, 255, 255),
               rectangle ? "Street Crimes: ten timed jobs in the city" : "Housebreak: fifteen houses to rob");
}

void draw_full_screen(ImDrawList& dl, ImFont* font, const AdOnScreen& advert, glm::vec2 screen) {
  // Sizes below are for a screen 720 high: at 1080 u is 1.5 and the 48 headline becomes 72 pixels.
  const float u = screen.y / 720.0f;
  dl.AddRectFilled({0, 0}, {screen.x, screen.y}, IM_COL32(10, 14, 28, 252));
  dl.AddText(font, 30 * u, {24 * u, 20 * u}, IM_COL32(250, 210, 100, 255), "Advertisement");
  // Everything sits above the caption band: the game's music and the result screen's sounds
  // are still captioned under the advert, and over "Tap to close" the two garbled each other.
  const float band_top = ui::caption_band(screen).min.y;
  house_picture(dl, {screen.x * 0.5f, screen.y * 0.38f}, 100 * u);
  const bool city = advert.kind == AdKind::interstitial;
  centred_text(dl, font, 48 * u, {screen.x * 0.5f, band_top - 100 * u}, IM_COL32(255, 255, 255, 255),
               city ? "Street Crimes: the city mode of Housebreak" : "Housebreak: the owner is home. Be quiet.");
  std::string corner = "Tap to close";
  if (advert.kind == AdKind::rewarded) {
    // Rounded up, so 4.2 seconds left reads 5 and the count shows 0 only once no time is left.
    corner = advert.reward_earned ? "Reward earned. Tap to close"
                                  : "Reward in " + std::to_string(static_cast<int>(std::ceil(advert.seconds_left))) +
                                        " s  (closing now forfeits it)";
  }
  centred_text(dl, font, 30 * u, {screen.x * 0.5f, band_top - 36 * u}, IM_COL32(220, 220, 220, 255), corner);
  dl.AddRectFilled({screen.x - 90 * u, 20 * u}, {screen.x - 24 * u, 86 * u}, IM_COL32(190, 50, 50, 255), 8 * u);
  // 57 and 53 are the midpoints of the box's edges (24 to 90 and 20 to 86), so they must change
  // with it.
  centred_text(dl, font, 40 * u, {screen.x - 57 * u, 53 * u}, IM_COL32(255, 255, 255, 255), "X");
}

}  // namespace

void draw_adverts(const SimulatedAdNetwork& network, glm::vec2 screen, ImFont* font) {
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  // Banners go first, so a full-screen advert covers them.
  for (const AdOnScreen& banner : network.banners_on_screen()) draw_banner(dl, font, banner, screen);
  if (const std::optional<AdOnScreen> shown = network.full_screen()) draw_full_screen(dl, font, *shown, screen);
}

}  // namespace hb::gl
