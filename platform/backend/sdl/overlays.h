// The window's own panels over the game, drawn with Dear ImGui: the debug overlay (F3:
// frame rate and time, objects, meshes, draw calls, the object under the crosshair), the
// captions of what is heard (when the setting is on), and the settings panel (F1: look
// sensitivity and invert, captions). May touch: ImGui's current frame, the settings given.
#pragma once

#include <vector>

#include "platform/core/developer_actions.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_service.h"
#include "platform/input/player_settings.h"

struct ImFont;

namespace hb::gl {

struct FrameStats {
  float fps = 0.0f;
  float frame_ms = 0.0f;
  std::size_t objects = 0;
  std::size_t meshes = 0;
  std::size_t culled = 0;
  std::size_t lights = 0;
  std::size_t particles = 0;
  std::size_t ui_elements = 0;
  std::size_t voices = 0;
  int scene_draw_calls = 0;
  std::size_t scene_triangles = 0;
  std::size_t scene_fragments = 0;
  int ui_draw_calls = 0;
  double resident_mb = 0.0;
};

struct CrosshairHit {
  std::string path;
  std::string tag;
  int layer = 0;
  float distance = 0.0f;
};

// Returns the index of the developer action whose button was pressed this frame, or -1.
int draw_debug_overlay(const FrameStats& stats, const std::optional<CrosshairHit>& hit, glm::vec2 screen,
                       ImFont* font, const std::vector<DeveloperAction>& actions);
// Where the player listens from, for the direction of warning sounds.
struct Listener {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
};
// size is the player's caption size in percent. A warning caption carries an arrow that
// points where its sound comes from (up ahead, down behind), and a marker on a ring round
// the middle of the screen points the same way.
void draw_captions(const std::vector<HeardCaption>& captions, const std::optional<Listener>& listener,
                   glm::vec2 screen, ImFont* font, int size);
// Returns true when the player changed a setting.
bool draw_settings_panel(PlayerSettings& settings, ImFont* font);

// Resident memory of this process in megabytes (0 where it cannot be read).
double resident_megabytes();

}  // namespace hb::gl
