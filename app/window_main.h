// The window run mode: `housebreak [options]` opens the game's window and plays, starting
// from the menu scene or the scene given. Without a display it says so in one line and
// points to `housebreak sim`. May touch: the data folder (the player's save), the display,
// the audio device, a screenshot file named on the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/commands.h"
#include "app/sim_script.h"

namespace hb::app {

struct WindowModeOptions {
  std::optional<std::filesystem::path> data_dir;  // none: the player's own data folder
  std::optional<std::string> scene;               // build index, name or file; none: the menu
  glm::ivec2 size{1280, 720};
  bool fullscreen = false;
  std::optional<std::filesystem::path> screenshot;
  double after = 1.0;
  std::optional<double> measure;
  // A scenario script played in the window, one frame drawn a fixed step, then the figures.
  std::optional<std::filesystem::path> measure_route;
  std::optional<std::filesystem::path> script;  // played headless before the window opens
  bool debug = false;
  bool help = false;
};

// Throws UsageError naming the option and the value.
WindowModeOptions parse_window_options(std::span<const std::string_view> args);

// The route of --measure-route, read and parsed before any window opens; throws UsageError
// naming the file, and the first bad line with its reason.
sim::Script read_route(const std::filesystem::path& file);

// args are every word after the program's name.
int run_window_mode(std::span<const std::string_view> args, const Io& io);

extern const char* const kWindowHelp;

}  // namespace hb::app
