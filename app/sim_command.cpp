// The sim command: options, the script, the engine, the run, the dumps.
#include "app/sim_command.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/cli.h"
#include "app/sim_dump.h"
#include "app/sim_runner.h"
#include "app/sim_script.h"
#include "platform/core/log.h"

namespace hb::app {

// run_sim prints this text to the output stream for --help or -h. Nothing builds it from the
// parser, so a new or changed option in parse_sim_options has to be written here by hand, and the
// same holds for the script commands.
const char* const kSimHelp =
    "usage: housebreak sim [options]\n"
    "Runs a scene headless and drives it from a script of timed commands.\n"
    "\n"
    "options:\n"
    "  --scene SCENE      build index, scene name or scene file (default: an empty scene)\n"
    "  --script FILE      the scenario script, or - for stdin (default: no commands)\n"
    "  --dt SECONDS       frame time, 0.0001 to 1 (default 1/60)\n"
    "  --seed N           random seed, a whole number (default 1)\n"
    "  --now TIME         the clock at the first frame, ISO 8601; UTC unless an offset is\n"
    "                     given (default 2026-01-01T09:00:00Z); it moves with the frames\n"
    "  --data-dir DIR     play on the store and event log in DIR (default: a store in\n"
    "                     memory for this run only; the player's save is never touched)\n"
    "  --content DIR      where the scenes are (default: the game's content folder)\n"
    "  --dump WHAT        print JSON at the end: prefs, tree or clock (each may be given)\n"
    "\n"
    "script commands, one a line, # starts a comment (docs/scenario-runner.md has them all):\n"
    "  wait SECONDS | frames N | press PATH | call PATH COMPONENT OPERATION [ARG]\n"
    "  type PATH TEXT... | load INDEX_OR_NAME | key context|run|pause\n"
    "  pref set int KEY VALUE | pref set string KEY TEXT... | pref delete KEY\n"
    "  joystick X Y SECONDS | turn YAW [PITCH] | face SPOT\n"
    "  place PATH AT SPOT | walk-to SPOT\n"
    "  expect pref int KEY VALUE | expect pref string KEY TEXT...\n"
    "  expect active PATH true|false | expect field PATH COMPONENT FIELD VALUE\n"
    "  expect text PATH TEXT... | expect scene INDEX_OR_NAME | expect event NAME...\n"
    "  expect near PATH OTHER DISTANCE | expect far PATH OTHER DISTANCE\n"
    "  expect replay [TOLERANCE]\n"
    "  ads network on|off | ads fill on|off | ads delay SECONDS\n"
    "  ads finish reward|no-reward | ads background | ads foreground\n"
    "  expect advert none|interstitial|rewarded|app-open\n"
    "  expect advert banner|rect-banner shown|hidden\n"
    "  input key NAME [SECONDS] | input pad NAME | input drag DX DY\n"
    "  input stick left|right X Y SECONDS | input finger X Y DX DY SECONDS | input lift\n"
    "  expect focus PATH|none | expect volume PATH VALUE | expect yaw|pitch PATH DEGREES\n"
    "  expect joystick X Y | expect caption TEXT... | expect warning TEXT...\n"
    "\n"
    "Prints ok or FAIL for each expect, then \"N passed, M failed\"; exits 1 when an\n"
    "expectation failed or a command could not run, 2 when the command line is wrong.\n";

namespace {

// Sets one flag and leaves the others alone, so repeated options add up: "--dump prefs --dump
// clock" sets two flags, and naming the same dump twice changes nothing.
void read_dump(SimOptions& options, std::string_view option, std::string_view what) {
  if (what == "prefs") {
    options.dump_prefs = true;
  } else if (what == "tree") {
    options.dump_tree = true;
  } else if (what == "clock") {
    options.dump_clock = true;
  } else {
    throw UsageError(std::string(option) + " " + quote(what) + ": expected prefs, tree or clock");
  }
}

// Refuses an empty value before it reaches the options, so that run_parsed can take a scene or
// script that is set as one that has a name.
std::string non_empty(std::string_view option, std::string_view value) {
  if (value.empty()) throw UsageError(std::string(option) + " needs a value, found an empty one");
  return std::string(value);
}

// Scripts are read whole before they run (a bad line is reported before anything plays), so
// the input is capped: an endless stream (--script /dev/zero, a pipe that never closes) is
// refused instead of growing memory. The longest script in the tests is a few kilobytes.
constexpr std::size_t kMaxScriptBytes = 1 << 20;

// Reads at most kMaxScriptBytes + 1 bytes: one more than allowed is enough to refuse.
std::string read_capped(std::istream& in, const std::string& where) {
  std::string text;
  std::array<char, 64 * 1024> chunk{};
  // A read that meets the end of the input sets the stream's fail state, which ends the loop after
  // the bytes it did get have been appended. An input over the cap ends it through the size test
  // instead.
  while (text.size() <= kMaxScriptBytes && in) {
    // Never zero, since the loop runs only while the text is within the cap. After 16 full chunks
    // of 65536 bytes the text holds exactly 1048576, room is 1, and that single further byte
    // decides between a script that just fits and one that is too long.
    const std::size_t room = kMaxScriptBytes + 1 - text.size();
    in.read(chunk.data(), static_cast<std::streamsize>(std::min(room, chunk.size())));
    // The last read usually comes back short, so the count actually read is appended and not the
    // count asked for; the rest of the chunk still holds old bytes.
    text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  // An ordinary end of input sets the eof and fail bits but not the bad bit, so this catches real
  // read errors and lets an empty script through.
  if (in.bad()) throw UsageError("--script " + quote(where) + ": cannot read the file");
  if (text.size() > kMaxScriptBytes) {
    throw UsageError("--script " + quote(where) + ": longer than " + std::to_string(kMaxScriptBytes) +
                     " bytes (1 MiB), the most a script may hold");
  }
  return text;
}

// Reports a refused scene by returning false and not by throwing UsageError: the command line was
// well formed, so run_parsed answers with kExitFailed and not kExitUsage.
bool start_scene(Engine& engine, const std::string& scene, std::ostream& err) {
  const std::vector<std::string> problems = sim::load_start_scene(engine.world(), scene);
  if (problems.empty()) return true;
  // The scene manager has logged every problem already.
  err << "housebreak: --scene " << quote(scene) << ": the scene was refused (" << problems.front()
      << (problems.size() > 1 ? ", and more above" : "") << ")\n";
  return false;
}

// Puts the chosen dumps into one JSON object, in the order prefs, tree, clock whatever order the
// options came in. With none chosen it prints nothing at all, not an empty object.
void print_dumps(const SimOptions& options, Engine& engine, std::ostream& out) {
  if (!options.dump_prefs && !options.dump_tree && !options.dump_clock) return;
  sim::DumpJson dump = sim::DumpJson::object();
  if (options.dump_prefs) dump["prefs"] = sim::dump_prefs(engine.prefs());
  if (options.dump_tree) dump["tree"] = sim::dump_tree(engine.world());
  // A chain of runs on one data folder starts each run where the last one's clock stopped.
  if (options.dump_clock) dump["clock"] = to_iso_text(engine.clock().now());
  out << dump.dump(2) << '\n';
}

// The script is read and parsed before the engine is built, so a bad line ends the command without
// an Engine ever being made on the data folder. Then come the start scene, the script and the
// dumps, which all work on that one engine.
int run_parsed(const SimOptions& options, const Io& io) {
  const sim::Script script =
      options.script ? sim::parse_script(read_script(*options.script, io.in)) : sim::Script{};
  if (!script.ok()) {
    sim::report_bad_script(script, io.out);
    return kExitFailed;
  }
  std::unique_ptr<Engine> engine;
  try {
    engine = std::make_unique<Engine>(options.engine);
  } catch (const EngineError& e) {
    // Rethrown as a UsageError so that run_sim prints it after the name of the option and returns
    // kExitUsage.
    throw UsageError("--data-dir: " + std::string(e.what()));
  }
  if (options.scene && !start_scene(*engine, *options.scene, io.err)) return kExitFailed;
  const sim::Outcome outcome = sim::Runner(*engine, io.out).run(script);
  // Printed after the runner's summary and also when an expectation failed or the script stopped
  // early, so the dumps show the state the run ended in.
  print_dumps(options, *engine, io.out);
  return outcome.ok() ? kExitOk : kExitFailed;
}

}  // namespace

std::string read_script(const std::string& where, std::istream& in) {
  if (where == "-") return read_capped(in, where);
  std::error_code ec;
  // With an error code the test does not throw: a missing path counts as no folder and goes on to
  // the message about opening the file. The test is needed because some platforms let a folder be
  // opened as a stream and fail only at the first read.
  if (std::filesystem::is_directory(where, ec)) throw UsageError("--script " + quote(where) + ": a folder, not a script file");
  std::ifstream file(where, std::ios::binary);
  if (!file) throw UsageError("--script " + quote(where) + ": cannot open the file");
  return read_capped(file, where);
}

SimOptions parse_sim_options(std::span<const std::string_view> args) {
  SimOptions options;
  ArgReader reader(args, "housebreak sim");
  while (!reader.done()) {
    const std::string_view word = reader.next();
    if (word == "--help" || word == "-h") {
      // Parsing goes on after --help, so a wrong option later on the line is still reported as a
      // usage error and the help is not printed.
      options.help = true;
      continue;
    }
    // --dump may be given several times, so it skips the check for repeated options. The help
    // words have already left the loop body by this point.
    if (word != "--dump") reader.once(word);
    if (word == "--dt") {
      options.engine.frame_time = parse_frame_time(word, reader.value(word));
    } else if (word == "--seed") {
      options.engine.seed = parse_seed(word, reader.value(word));
    } else if (word == "--now") {
      options.engine.start_time = parse_moment(word, reader.value(word));
    } else if (word == "--data-dir") {
      options.engine.data_dir = non_empty(word, reader.value(word));
    } else if (word == "--content") {
      options.engine.content_dir = existing_folder(word, reader.value(word));
    } else if (word == "--scene") {
      options.scene = non_empty(word, reader.value(word));
    } else if (word == "--script") {
      options.script = non_empty(word, reader.value(word));
    } else if (word == "--dump") {
      read_dump(options, word, reader.value(word));
    } else {
      reader.unknown(word);
    }
  }
  return options;
}

// Usage errors from the options, from reading the script and from building the engine all end here
// as one line on the error stream. Other exceptions pass through to the caller.
int run_sim(std::span<const std::string_view> args, const Io& io) {
  try {
    const SimOptions options = parse_sim_options(args);
    if (options.help) {
      io.out << kSimHelp;
      return kExitOk;
    }
    return run_parsed(options, io);
  } catch (const UsageError& e) {
    io.err << "housebreak: " << e.what() << '\n';
    return kExitUsage;
  }
}

}  // namespace hb::app
