// Command dispatch, help, version, and the small commands (window, check-scenes, events).
#include "app/commands.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/cli.h"
#include "app/engine.h"
#include "app/sim_command.h"
#include "app/window_main.h"
#include "platform/backend/headless/event_log.h"
#include "platform/services/data_dir.h"
#include "platform/scene/scene_check.h"
#include "hb_build_paths.h"

namespace hb::app {
namespace {

namespace fs = std::filesystem;

// Follows the project version in CMakeLists.txt.
constexpr std::string_view kVersion = "housebreak 0.1";

// dispatch() prints this between the version line and kWindowHelp, which supplies the window
// options that "options below" points to.
constexpr std::string_view kHelp =
    "usage:\n"
    "  housebreak [window options]              play in a window (options below)\n"
    "  housebreak sim [options]                 run a scene headless from a script\n"
    "                                           (housebreak sim --help)\n"
    "  housebreak check-scenes [--content DIR]  check every scene; exit 1 on any problem\n"
    "  housebreak events [--data-dir DIR]       print the analytics event log\n"
    "  housebreak --help | --version\n"
    "\n"
    "DIR defaults to $XDG_DATA_HOME/housebreak, else ~/.local/share/housebreak.\n"
    "Exit status: 0 done, 1 problems found, 2 wrong command line.\n";

// ---- the window mode: options and the loop live in app/window_main.cpp
int window(std::span<const std::string_view> args, const Io& io) { return run_window_mode(args, io); }
// ---- end of the window mode

int check_scenes_command(std::span<const std::string_view> args, const Io& io) {
  ArgReader reader(args, "housebreak check-scenes");
  // The default is fixed when the program is built; --content replaces it.
  fs::path content = HB_CONTENT_DIR;
  while (!reader.done()) {
    const std::string_view word = reader.next();
    if (word == "--help" || word == "-h") {
      io.out << "usage: housebreak check-scenes [--content DIR]\n"
                "Loads and checks every scene under DIR/scenes; prints each problem with its\n"
                "file, line and object path and exits 1 if there is any.\n";
      // Help ends the command at once, so words after it are not looked at, while a wrong word
      // before it has already been refused.
      return kExitOk;
    } else if (word == "--content") {
      reader.once(word);
      content = existing_folder(word, reader.value(word));
    } else {
      reader.unknown(word);
    }
  }
  // No Engine is built for this command, so the registration its constructor would do has to
  // happen here, before any scene is read.
  register_all_types();
  const SceneCheckReport report =
      check_scene_content(content, [&content](World& world) { install_asset_loaders(world, content); });
  for (const std::string& problem : report.problems) io.out << problem << '\n';
  // Missing entries are printed as notes and are left out of the problem count in the last line.
  for (const std::string& missing : report.missing) io.out << "note: " << missing << '\n';
  io.out << report.checked.size() << " files checked, " << report.problems.size() << " problem"
         << (report.problems.size() == 1 ? "" : "s") << '\n';
  // Problems in the content give status 1, which a script can tell apart from the 2 of a wrong
  // command line.
  return report.ok() ? kExitOk : kExitFailed;
}

// The folder stays unset until the loop is over, so the default location is resolved only when
// --data-dir was not given.
int events_command(std::span<const std::string_view> args, const Io& io) {
  ArgReader reader(args, "housebreak events");
  std::optional<fs::path> folder;
  while (!reader.done()) {
    const std::string_view word = reader.next();
    if (word == "--help" || word == "-h") {
      io.out << "usage: housebreak events [--data-dir DIR]\n"
                "Prints the analytics events recorded in DIR, one a line: time, name.\n";
      return kExitOk;
    } else if (word == "--data-dir") {
      // events only reads: a folder that is not there is a mistyped name, not an empty log.
      reader.once(word);
      folder = existing_folder(word, reader.value(word));
    } else {
      reader.unknown(word);
    }
  }
  if (!folder) {
    const DataDir dir = resolve_data_dir();
    // The command line was right in this case, so the failure is printed here and gives status 1
    // instead of going out as a UsageError with status 2.
    if (!dir.ok()) {
      io.err << "housebreak events: " << dir.error << '\n';
      return kExitFailed;
    }
    folder = dir.path;
  }
  const fs::path log_path = *folder / kEventLogFileName;
  std::error_code ec;
  // A folder without a log is a normal state before anything has been recorded, so it gets a
  // message and status 0.
  if (!fs::exists(log_path, ec)) {
    io.out << "no events recorded in " << folder->string() << " yet\n";
    return kExitOk;
  }
  std::string error;
  const std::vector<EventRecord> records = read_event_log(log_path, &error);
  // The records that came back are printed even when reading also reported an error; the error
  // then goes to the error stream and the status becomes 1.
  print_events(io.out, records);
  if (error.empty()) return kExitOk;
  // The text may already end its own line, so a newline is added only when it has none.
  io.err << error << (error.ends_with('\n') ? "" : "\n");
  return kExitFailed;
}

// Picks the mode from the first word. Subcommands get the words after it, but the window gets the
// whole list, because there the first word is itself an option.
int dispatch(std::span<const std::string_view> args, const Io& io) {
  if (args.empty()) return window(args, io);
  const std::string_view first = args.front();
  const auto rest = args.subspan(1);
  if (first == "--help" || first == "-h" || first == "help") {
    io.out << kVersion << ": a first-person stealth game\n\n" << kHelp << '\n' << kWindowHelp;
    return kExitOk;
  }
  if (first == "--version") {
    // --version has to stand alone, unlike --help, which ignores what follows it.
    if (!rest.empty()) throw UsageError("unexpected word " + quote(rest.front()) + " after --version");
    io.out << kVersion << '\n';
    return kExitOk;
  }
  if (first == "sim") return run_sim(rest, io);
  if (first == "check-scenes") return check_scenes_command(rest, io);
  if (first == "events") return events_command(rest, io);
  // This test must come after --help, -h and --version, which also start with a dash. "--data-dir
  // x" ends up in the window mode, while a mistyped "simm" falls through to the error.
  if (first.starts_with("-")) return window(args, io);
  throw UsageError("unknown command " + quote(first) + " (see housebreak --help)");
}

}  // namespace

int run(std::span<const std::string_view> args) { return run(args, Io{std::cin, std::cout, std::cerr}); }

// UsageErrors thrown anywhere below, by the reader, the value checks or dispatch() itself, end
// here as one line and status 2. Other exceptions pass through to the caller.
int run(std::span<const std::string_view> args, const Io& io) {
  try {
    return dispatch(args, io);
  } catch (const UsageError& e) {
    io.err << "housebreak: " << e.what() << '\n';
    return kExitUsage;
  }
}

}  // namespace hb::app
