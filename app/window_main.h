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

namespace hb::app {

struct WindowModeOptions {
  std::optional<std::filesystem::path> data_dir;  // none: the player's own data folder
  std::optional<std::string> scene;               // build index, name or file; none: the menu
  glm::ivec2 size{1280, 720};
  bool fullscreen = false;
  std::optional<std::filesystem::path> screenshot;
  double after = 1.0;
  std::optional<double> measure;
  std::optional<std::filesystem::path> script;  // played headless before the window opens
  bool debug = false;
  bool help = false;
};

// Throws UsageError naming the option and the value.
WindowModeOptions parse_window_options(std::span<const std::string_view> args);

// args are every word after the program's name.
int run_window_mode(std::span<const std::string_view> args, const Io& io);

extern const char* const kWindowHelp;

}  // namespace hb::app
