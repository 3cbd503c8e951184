// The window's main loop: events in, one world frame, the 3D view, the UI, the panels, the
// swap. It also owns the window's run modes: a screenshot after some seconds of play, a
// measuring run that prints frame rate and draw calls, and a measured route, where the
// caller plays the world and the window draws, shows and times each frame it plays. While
// the window is hidden or minimised the world gets no frames (World::set_background) and the
// sound holds.
// May touch: the world, the window, the mixer, the preference store (player settings),
// the screenshot file, the output stream.
#pragma once

#include <vector>

#include "platform/core/developer_actions.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>

namespace hb {
class MixerOutput;
class World;
}  // namespace hb

namespace hb::sdl {

class SdlWindow;

struct RunOptions {
  // Save this PNG once `screenshot_after` seconds have been played, then stop. The game then
  // runs at a fixed 60 frames a second, whatever the machine's speed, so the picture is the
  // same every time.
  std::optional<std::filesystem::path> screenshot;
  double screenshot_after = 1.0;
  // Play this many seconds as fast as the machine allows, then print the figures and stop.
  std::optional<double> measure_seconds;
  // A measured route: the caller plays the world itself (a scenario script, one fixed step a
  // frame) and calls present() after each step; the window draws that frame, shows it and
  // times it, and prints the figures once the route returns true. present() returns false
  // once the window is closed. The window's own input does not reach the world meanwhile.
  std::function<bool(const std::function<bool()>& present)> route;
  bool show_debug = false;
  // Buttons of the debug overlay (F3) for developers; never on a player's screen.
  std::vector<DeveloperAction> developer_actions;
};

// Exit status: 0, or 1 when a screenshot could not be written, the renderer could not start,
// or a route did not play to its end.
int run_window(World& world, SdlWindow& window, MixerOutput* mixer, const RunOptions& options, std::ostream& out);

}  // namespace hb::sdl
