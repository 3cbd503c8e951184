/*
 * Draws the debug figures, the heard captions and the quick settings into ImGui's current frame,
 * and reads the process's resident memory. No state is kept here between calls: the caller passes
 * everything in, and gets back a pressed action's index or a changed flag. The two panels are
 * ImGui windows, while the captions and the crosshair go to the foreground draw list, which ImGui
 * puts above its windows.
 */
#include "platform/backend/sdl/overlays.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>

#include <imgui.h>
#include <unistd.h>

#include "platform/ui/overlay_places.h"

namespace hb::gl {
namespace {

constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;

}  // namespace

int draw_debug_overlay(const FrameStats& s, const std::optional<CrosshairHit>& hit, glm::vec2 screen, ImFont* font,
                       const std::vector<DeveloperAction>& actions) {
  ImGui::PushFont(font);
  // In its own place, clear of the HUD's counter and buttons.
  const ui::ScreenRect area = ui::debug_overlay_area(screen);
  // Place and size are set again each frame, so the panel follows a change of screen size.
  ImGui::SetNextWindowPos({area.min.x, area.min.y}, ImGuiCond_Always);
  ImGui::SetNextWindowSize({area.size().x, area.size().y}, ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Debug (F3)", nullptr,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollbar);
  ImGui::Text("%.1f fps  %.2f ms", static_cast<double>(s.fps), static_cast<double>(s.frame_ms));
  ImGui::Text("objects %zu  meshes %zu (culled %zu)", s.objects, s.meshes, s.culled);
  ImGui::Text("draw calls %d scene + %d ui", s.scene_draw_calls, s.ui_draw_calls);
  ImGui::Text("triangles %zu  pixels drawn %zu", s.scene_triangles, s.scene_fragments);
  ImGui::Text("lights %zu  particles %zu  voices %zu", s.lights, s.particles, s.voices);
  ImGui::Text("ui elements %zu  resident %.0f MB", s.ui_elements, s.resident_mb);
  ImGui::Separator();
  if (hit) {
    ImGui::Text("looking at %s", hit->path.c_str());
    ImGui::Text("tag %s  layer %d  %.2f m", hit->tag.c_str(), hit->layer, static_cast<double>(hit->distance));
  } else {
    ImGui::TextUnformatted("looking at nothing");
  }
  int pressed = -1;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // True only in the frame of the click, so an action is reported once. ImGui makes the button's
    // id from its label, so the labels in the list need to differ.
    if (ImGui::SmallButton(actions[i].label.c_str())) pressed = static_cast<int>(i);
  }
  ImGui::End();
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  const ImVec2 c{screen.x * 0.5f, screen.y * 0.5f};
  dl.AddLine({c.x - 8, c.y}, {c.x + 8, c.y}, IM_COL32(255, 255, 255, 200), 1.5f);
  dl.AddLine({c.x, c.y - 8}, {c.x, c.y + 8}, IM_COL32(255, 255, 255, 200), 1.5f);
  ImGui::PopFont();
  return pressed;
}

namespace {

constexpr ImU32 kWarningColour = IM_COL32(255, 196, 64, 255);

// An arrow in a circle of radius r round c, pointing bearing degrees from up, clockwise.
void draw_arrow(ImDrawList& dl, ImVec2 c, float r, float bearing, ImU32 colour) {
  const float a = glm::radians(bearing);
  // Screen y grows downwards, so up is minus the cosine: bearing 0 gives (0, -1) and bearing 90
  // gives (1, 0), to the right.
  const glm::vec2 dir{std::sin(a), -std::cos(a)};
  const glm::vec2 side{-dir.y, dir.x};
  const glm::vec2 centre{c.x, c.y};
  const glm::vec2 tip = centre + dir * r;
  // The back corners lie 0.6 r behind and 0.7 r to the side, about 0.92 r from the centre, so the
  // triangle stays inside the circle.
  const glm::vec2 back = centre - dir * (r * 0.6f);
  const glm::vec2 l = back + side * (r * 0.7f);
  const glm::vec2 rr = back - side * (r * 0.7f);
  dl.AddTriangleFilled({tip.x, tip.y}, {l.x, l.y}, {rr.x, rr.y}, colour);
}

}  // namespace

void draw_captions(const std::vector<HeardCaption>& captions, const std::optional<Listener>& listener,
                   glm::vec2 screen, ImFont* font, int size_percent) {
  if (captions.empty()) return;
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  // In the band the HUD keeps free, bottom up, so a panel's buttons are never covered; large
  // enough to read on a phone held at arm's length.
  const ui::ScreenRect band = ui::caption_band(screen);
  // The percentage applies after the floor of 16. At scale 1 and 150 percent the size is 51; at
  // scale 0.25, 8.5 is raised to 16 and becomes 24.
  const float size = std::max(16.0f, 34.0f * ui::overlay_scale(screen)) * static_cast<float>(size_percent) / 100.0f;
  const float pad = size * 0.4f;
  // Leaves room for the padding and an arrow, whether or not the caption has one. At size 34 in a
  // band 1000 wide, text wraps at 1000 - 27.2 - 47.6 = 925.2.
  const float wrap = band.size().x - 2.0f * pad - size * 1.4f;
  float bottom = band.max.y;
  for (auto it = captions.rbegin(); it != captions.rend(); ++it) {
    // Without a listener there is no direction to show, so a warning is then drawn white like the
    // other captions.
    const bool pointed = it->warning && listener;
    const float arrow = pointed ? size * 1.2f : 0.0f;
    // Measured with the same font, size and wrap width as the AddText call below, or the box would
    // not fit its text.
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, it->text.c_str());
    const float top = bottom - extent.y - size * 0.3f;
    if (top < band.min.y) break;  // the oldest give way when too many sound at once
    const float width = extent.x + arrow;
    // Arrow and text are centred as one group. On a screen 1000 wide, a text of 300 with an arrow
    // of 40 starts its group at 330 and its text at 370.
    const ImVec2 at{(screen.x - width) * 0.5f + arrow, top + size * 0.15f};
    dl.AddRectFilled({at.x - arrow - pad, top}, {at.x + extent.x + pad, bottom}, IM_COL32(0, 0, 0, 170), size * 0.2f);
    if (pointed) {
      // Beside its caption only: a second arrow out in the view covered what it pointed past
      // and read as part of the scene.
      const float bearing = bearing_degrees(listener->position, listener->forward, it->from);
      draw_arrow(dl, {at.x - arrow * 0.5f, (top + bottom) * 0.5f}, size * 0.45f, bearing, kWarningColour);
    }
    dl.AddText(font, size, at, pointed ? kWarningColour : IM_COL32(255, 255, 255, 255), it->text.c_str(), nullptr, wrap);
    bottom = top - size * 0.15f;
  }
}

bool draw_settings_panel(PlayerSettings& settings, ImFont* font) {
  ImGui::PushFont(font);
  ImGui::SetNextWindowPos({8, 200}, ImGuiCond_FirstUseEver);
  ImGui::Begin("Settings (F1)", nullptr, kPanelFlags);
  bool changed = ImGui::SliderInt("look left-right %", &settings.look_sensitivity_x, kLookRange.min, kLookRange.max);
  // The |= still evaluates its right side when changed is already true; with || the remaining
  // controls would vanish for the frame in which an earlier one changed.
  changed |= ImGui::SliderInt("look up-down %", &settings.look_sensitivity_y, kLookRange.min, kLookRange.max);
  changed |= ImGui::Checkbox("invert looking up and down", &settings.look_invert);
  changed |= ImGui::Checkbox("captions for sounds and voices", &settings.captions);
  ImGui::TextUnformatted("Everything else, and the keys: Settings in the menu or the pause panel");
  ImGui::Separator();
  ImGui::TextUnformatted("WASD / arrows move, drag to look, Shift run");
  ImGui::TextUnformatted("E / Space act, Esc / P pause, F11 full screen, F3 debug");
  ImGui::End();
  ImGui::PopFont();
  return changed;
}

double resident_megabytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages_total = 0, pages_resident = 0;
  // The sizes are in pages: 25600 resident pages of 4096 bytes come out as 100 megabytes. A file
  // that cannot be opened fails this read too.
  if (!(statm >> pages_total >> pages_resident)) return 0.0;
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace hb::gl
