#include "platform/backend/sdl/overlays.h"

#include <algorithm>
#include <cfloat>
#include <fstream>

#include <imgui.h>
#include <unistd.h>

namespace hb::gl {
namespace {

constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;

}  // namespace

void draw_debug_overlay(const FrameStats& s, const std::optional<CrosshairHit>& hit, glm::vec2 screen, ImFont* font) {
  ImGui::PushFont(font);
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("Debug (F3)", nullptr, kPanelFlags | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::Text("%.1f fps  %.2f ms", static_cast<double>(s.fps), static_cast<double>(s.frame_ms));
  ImGui::Text("objects %zu  meshes %zu (culled %zu)", s.objects, s.meshes, s.culled);
  ImGui::Text("draw calls %d scene + %d ui", s.scene_draw_calls, s.ui_draw_calls);
  ImGui::Text("lights %zu  particles %zu  voices %zu", s.lights, s.particles, s.voices);
  ImGui::Text("ui elements %zu  resident %.0f MB", s.ui_elements, s.resident_mb);
  ImGui::Separator();
  if (hit) {
    ImGui::Text("looking at %s", hit->path.c_str());
    ImGui::Text("tag %s  layer %d  %.2f m", hit->tag.c_str(), hit->layer, static_cast<double>(hit->distance));
  } else {
    ImGui::TextUnformatted("looking at nothing");
  }
  ImGui::End();
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  const ImVec2 c{screen.x * 0.5f, screen.y * 0.5f};
  dl.AddLine({c.x - 8, c.y}, {c.x + 8, c.y}, IM_COL32(255, 255, 255, 200), 1.5f);
  dl.AddLine({c.x, c.y - 8}, {c.x, c.y + 8}, IM_COL32(255, 255, 255, 200), 1.5f);
  ImGui::PopFont();
}

void draw_captions(const std::vector<std::string>& captions, glm::vec2 screen, ImFont* font) {
  if (captions.empty()) return;
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  // Large enough to read on a phone held at arm's length, whatever the window.
  const float size = std::max(18.0f, screen.y * 0.035f);
  float y = screen.y * 0.82f;
  for (const std::string& line : captions) {
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str());
    const ImVec2 at{(screen.x - extent.x) * 0.5f, y};
    dl.AddRectFilled({at.x - size * 0.4f, at.y - size * 0.15f},
                     {at.x + extent.x + size * 0.4f, at.y + extent.y + size * 0.15f}, IM_COL32(0, 0, 0, 170),
                     size * 0.2f);
    dl.AddText(font, size, at, IM_COL32(255, 255, 255, 255), line.c_str());
    y += extent.y + size * 0.45f;
  }
}

bool draw_settings_panel(PlayerSettings& settings, ImFont* font) {
  ImGui::PushFont(font);
  ImGui::SetNextWindowPos({8, 200}, ImGuiCond_FirstUseEver);
  ImGui::Begin("Settings (F1)", nullptr, kPanelFlags);
  bool changed = ImGui::SliderInt("look sensitivity %", &settings.look_sensitivity, kMinLookSensitivity,
                                  kMaxLookSensitivity);
  changed |= ImGui::Checkbox("invert looking up and down", &settings.look_invert);
  changed |= ImGui::Checkbox("captions for sounds and voices", &settings.captions);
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
  if (!(statm >> pages_total >> pages_resident)) return 0.0;
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace hb::gl
