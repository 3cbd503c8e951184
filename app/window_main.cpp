// The window mode: options, the display check, the engine, the first scene, the loop.
#include "app/window_main.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>

#include "app/cli.h"
#include "app/engine.h"
#include "app/sim_command.h"
#include "app/sim_runner.h"
#include "platform/backend/sdl/window_host.h"
#include "platform/services/data_dir.h"
#include "platform/input.h"
#include "platform/core/registry.h"
#include "platform/render.h"
#include "platform/scene/scene_manager.h"
#include "platform/core/parse_number.h"

namespace hb::app {

const char* const kWindowHelp =
    "usage: housebreak [options]\n"
    "Plays the game in a window.\n"
    "\n"
    "options:\n"
    "  --scene SCENE        start in this scene: build index, name or file\n"
    "                       (default: the menu, or house 1 while there is no menu)\n"
    "  --window WxH         window size in pixels (default 1280x720; 1170x540 is phone-shaped)\n"
    "  --fullscreen         start in full screen (F11 switches)\n"
    "  --data-dir DIR       the save folder (default $XDG_DATA_HOME/housebreak)\n"
    "  --screenshot FILE    save a PNG of the frame after --after seconds and exit\n"
    "  --after SECONDS      seconds of play before the screenshot (default 1), at 60 frames\n"
    "                       a second whatever the machine's speed\n"
    "  --measure SECONDS    play this long as fast as possible, print fps and draw calls, exit\n"
    "  --measure-route FILE play this scenario script in the window as `housebreak sim` plays\n"
    "                       it (fixed 1/60 s steps, one frame drawn each, a store in memory\n"
    "                       unless --data-dir is given), print fps and draw calls, exit\n"
    "  --debug              start with the debug overlay (F3) shown\n"
    "  --script FILE        first play this scenario script (as `housebreak sim` does, on the\n"
    "                       store of --data-dir), then open the window where it left off\n"
    "\n"
    "keys: WASD or arrows move, drag or right-drag to look, Shift run, E or Space act,\n"
    "Esc or P pause, F1 settings, F3 debug overlay, F11 full screen.\n";

namespace {

// The game opens on the menu; while the menu scene is not written yet, on house 1.
std::string first_scene(World& world) {
  const auto* scenes = world.service<SceneManager>();
  const CatalogueEntry* menu = scenes ? scenes->catalogue().find(0) : nullptr;
  return menu && std::filesystem::exists(menu->file) ? "0" : "1";
}

// Sets the scene up for a look or a screenshot: the script's report goes to the output as in
// `housebreak sim`, and a script that fails or stops keeps the window shut.
bool play_script(Engine& engine, const std::filesystem::path& file, const Io& io) {
  const sim::Script script = sim::parse_script(read_script(file.string(), io.in));
  if (!script.ok()) {
    sim::report_bad_script(script, io.out);
    return false;
  }
  return sim::Runner(engine, io.out).run(script).ok();
}

// A window run that measures a route keeps its figures only when the route played to its end
// as written; this one stops the script when the player closes the window.
struct WindowClosed {};

// What the route found wrong, in one line after the runner's own report.
std::string route_failure(const std::filesystem::path& file, const sim::Outcome& outcome) {
  const std::string what = outcome.stopped ? " could not run" : " failed";
  return "--measure-route " + quote(file.string()) + ": line " + std::to_string(outcome.first_bad_line) + what +
         ", so the route was not played as written; no figures";
}

// Plays the route through the engine; after each of its frames the window shows the frame.
bool play_route(Engine& engine, const sim::Script& route, const std::filesystem::path& file,
                const std::function<bool()>& present, const Io& io) {
  engine.set_after_frame([&present] {
    if (!present()) throw WindowClosed{};
  });
  sim::Outcome outcome;
  try {
    outcome = sim::Runner(engine, io.out).run(route);
  } catch (const WindowClosed&) {
    engine.set_after_frame({});
    io.err << "housebreak: the window was closed before the route's end; no figures\n";
    return false;
  }
  engine.set_after_frame({});
  if (outcome.ok()) return true;
  io.err << "housebreak: " << route_failure(file, outcome) << '\n';
  return false;
}

constexpr std::size_t kMaxRouteBytes = 1 << 20;  // as much as `housebreak sim` takes

constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 8192;

[[noreturn]] void bad_size(std::string_view whole) {
  throw UsageError("--window " + quote(whole) + ": expected WIDTHxHEIGHT, each " + std::to_string(kMinWindowSide) +
                   " to " + std::to_string(kMaxWindowSide) + " pixels");
}

int parse_side(std::string_view text, std::string_view whole) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < kMinWindowSide || v > kMaxWindowSide) {
    bad_size(whole);
  }
  return v;
}

glm::ivec2 parse_size(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) bad_size(text);
  return {parse_side(text.substr(0, x), text), parse_side(text.substr(x + 1), text)};
}

double parse_seconds(std::string_view option, std::string_view text) {
  double v = 0;
  const auto [end, ec] = parse_double(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v) || v < 0 ||
      v > 3600) {
    throw UsageError(std::string(option) + " " + quote(text) + ": expected seconds from 0 to 3600");
  }
  return v;
}

std::string non_empty(std::string_view option, std::string_view value) {
  if (value.empty()) throw UsageError(std::string(option) + " needs a value, found an empty one");
  return std::string(value);
}

int play(const WindowModeOptions& options, const Io& io) {
  std::optional<sim::Script> route;
  if (options.measure_route) route = read_route(*options.measure_route);
  // A wrong --data-dir is the command line's fault: said before any window opens. A route
  // given none plays on a store in memory.
  std::optional<DataDir> dir;
  if (!route || options.data_dir) {
    dir = resolve_data_dir(options.data_dir);
    if (!dir->ok()) throw UsageError("--data-dir: " + dir->error);
  }
  sdl::WindowConfig config;
  config.size = options.size;
  config.fullscreen = options.fullscreen;
  std::string error;
  std::unique_ptr<sdl::WindowHost> host = sdl::WindowHost::open(config, error);
  if (!host) {
    io.out << "housebreak: no display to open the window on (" << error
           << "); play a scene headless with `housebreak sim` (see housebreak sim --help)\n";
    return kExitFailed;
  }
  register_render_types(Registry::instance());
  register_input_types(Registry::instance());
  EngineOptions engine_options;
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: a scene is read when its load is taken.
  engine_options.repeatable_async_loads = true;
#else
  engine_options.repeatable_async_loads = false;  // a player's disk may take its time
#endif
  if (route) {
    // A route plays as its bot plays headless: loads land on the frames the script decides,
    // the settable clock moves with the frames, and the player's save is left alone.
    engine_options.repeatable_async_loads = true;
    if (dir) engine_options.data_dir = dir->path;
  } else {
    engine_options.data_dir = dir->path;
    engine_options.system_clock = true;  // energy and daily rewards follow the player's real days
  }
  engine_options.audio_output = [&host] { return host->take_audio_output(); };
  std::unique_ptr<Engine> engine;
  try {
    engine = std::make_unique<Engine>(engine_options);
  } catch (const EngineError& e) {
    throw UsageError("--data-dir: " + std::string(e.what()));
  }
  const std::string scene = options.scene.value_or(first_scene(engine->world()));
  const std::vector<std::string> problems = sim::load_start_scene(engine->world(), scene);
  if (!problems.empty()) {
    io.err << "housebreak: scene " << quote(scene) << " was refused (" << problems.front()
           << (problems.size() > 1 ? ", and more above" : "") << ")\n";
    return kExitFailed;
  }
  if (options.script && !play_script(*engine, *options.script, io)) return kExitFailed;
  sdl::RunOptions run;
  run.screenshot = options.screenshot;
  run.screenshot_after = options.after;
  run.measure_seconds = options.measure;
  if (route) {
    run.route = [&](const std::function<bool()>& present) {
      return play_route(*engine, *route, *options.measure_route, present, io);
    };
  }
  run.show_debug = options.debug;
  // The menu's developer aid: enough cash to try the shop without robbing houses first.
  run.developer_actions.push_back({"Set cash to 1000 (developer)", "MenuController", "Set_Temp_Cash"});
  const int status = host->run(engine->world(), run, io.out);
  engine.reset();  // the world owns the sound output the host watches: it goes first
  return status;
}

}  // namespace

WindowModeOptions parse_window_options(std::span<const std::string_view> args) {
  WindowModeOptions options;
  bool after_given = false;
  ArgReader reader(args, "housebreak");
  while (!reader.done()) {
    const std::string_view word = reader.next();
    if (word == "--help" || word == "-h") {
      options.help = true;
      continue;
    }
    reader.once(word);
    if (word == "--data-dir") {
      options.data_dir = non_empty(word, reader.value(word));
    } else if (word == "--scene") {
      options.scene = non_empty(word, reader.value(word));
    } else if (word == "--window") {
      options.size = parse_size(reader.value(word));
    } else if (word == "--fullscreen") {
      reader.no_value(word);
      options.fullscreen = true;
    } else if (word == "--screenshot") {
      options.screenshot = non_empty(word, reader.value(word));
    } else if (word == "--after") {
      options.after = parse_seconds(word, reader.value(word));
      after_given = true;
    } else if (word == "--measure") {
      const std::string_view text = reader.value(word);
      options.measure = parse_seconds(word, text);
      if (*options.measure <= 0) throw UsageError("--measure " + quote(text) + ": a measure needs more than 0 seconds of play");
    } else if (word == "--measure-route") {
      options.measure_route = non_empty(word, reader.value(word));
    } else if (word == "--script") {
      options.script = non_empty(word, reader.value(word));
    } else if (word == "--debug") {
      reader.no_value(word);
      options.debug = true;
    } else {
      reader.unknown(word);
    }
  }
  if (after_given && !options.screenshot) throw UsageError("--after needs --screenshot FILE");
  // Found only after the whole play otherwise.
  std::error_code ec;
  if (options.screenshot && std::filesystem::is_directory(*options.screenshot, ec)) {
    throw UsageError("--screenshot " + quote(options.screenshot->string()) + ": a folder, not a file name");
  }
  if (options.script && std::filesystem::is_directory(*options.script, ec)) {
    throw UsageError("--script " + quote(options.script->string()) + ": a folder, not a script file");
  }
  if (options.screenshot && options.measure) throw UsageError("--screenshot and --measure cannot be used together");
  if (options.measure_route && options.screenshot) {
    throw UsageError("--measure-route and --screenshot cannot be used together");
  }
  if (options.measure_route && options.measure) {
    throw UsageError("--measure-route and --measure cannot be used together (the route sets the length)");
  }
  return options;
}

sim::Script read_route(const std::filesystem::path& file) {
  const std::string where = "--measure-route " + quote(file.string());
  std::error_code ec;
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file, ec) || !in) throw UsageError(where + ": cannot open the file");
  std::string text(kMaxRouteBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw UsageError(where + ": cannot read the file");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxRouteBytes) throw UsageError(where + ": longer than 1 MiB, the most a script may hold");
  sim::Script script = sim::parse_script(text);
  if (!script.ok()) {
    const sim::ParseError& first = script.errors.front();
    const std::size_t more = script.errors.size() - 1;
    throw UsageError(where + ": line " + std::to_string(first.line) + ": " + first.message +
                     (more ? " (and " + std::to_string(more) + " more bad line" + (more == 1 ? ")" : "s)") : ""));
  }
  return script;
}

int run_window_mode(std::span<const std::string_view> args, const Io& io) {
  const WindowModeOptions options = parse_window_options(args);
  if (options.help) {
    io.out << kWindowHelp;
    return kExitOk;
  }
  return play(options, io);
}

}  // namespace hb::app
