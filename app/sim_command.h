// `housebreak sim`: runs a scene headless with a fixed frame time, a seed and a settable
// clock, drives it from a scenario script and reports each expectation. By default the
// store lives in memory for the run only, so a scenario can never touch the player's save;
// --data-dir points it at a real folder on purpose. May touch: the folder given by
// --data-dir, the script file, stdin, the content folder (read only).
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/commands.h"
#include "app/engine.h"

namespace hb::app {

struct SimOptions {
  EngineOptions engine;
  std::optional<std::string> scene;   // build index, name or file; none: an empty scene
  std::optional<std::string> script;  // a file, or "-" for stdin; none: no commands
  bool dump_prefs = false;
  bool dump_tree = false;
  bool dump_clock = false;  // the settable clock's reading when the script ended
  bool help = false;
};

// Throws UsageError naming the option and the value.
SimOptions parse_sim_options(std::span<const std::string_view> args);

// The script's text, from the file where or from in when where is "-"; throws UsageError
// (naming --script and the file) when it cannot be read, is a folder or is too long.
std::string read_script(const std::string& where, std::istream& in);

// args are the words after "sim".
int run_sim(std::span<const std::string_view> args, const Io& io);

extern const char* const kSimHelp;

}  // namespace hb::app
