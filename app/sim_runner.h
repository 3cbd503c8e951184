// Runs a parsed scenario script against an engine, step by step, and reports as it goes:
//   ok line 12: expect pref int Cash 100
//   FAIL line 13: expect text HUD/Cash $ 100: found "$ 50"
//   error line 14: press HUD/Shop: button "HUD/Shop" is not interactable
//   3 passed, 1 failed
// A command that cannot run stops the script there, since every later line assumes it ran;
// the summary is printed either way. May touch: the engine's world and store.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/engine.h"
#include "app/sim_script.h"
#include "platform/core/registry.h"

namespace hb::app::sim {

struct Outcome {
  int passed = 0;
  int failed = 0;
  bool stopped = false;  // a command could not run, or the script did not parse
  int first_bad_line = 0;  // the first line that failed, did not run or did not parse; 0: none

  bool ok() const { return failed == 0 && !stopped; }
};

// Frames that `wait SECONDS` plays at this frame time: enough to cover the time, without an
// extra frame for the rounding of a float frame time (1 second at 0.02 is 50 frames).
long long frames_for(double seconds, double frame_time);

class Runner {
 public:
  Runner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

  // Runs the steps and prints the report and the summary. A script with parse errors runs
  // nothing: every error is printed and the outcome is stopped.
  Outcome run(const Script& script);

 private:
  struct Result {
    enum class Kind { done, passed, failed };
    Kind kind = Kind::done;
    std::string found;  // for a failed expectation

    static Result done() { return {}; }
    static Result check(bool ok, std::string found) { return {ok ? Kind::passed : Kind::failed, std::move(found)}; }
  };

  Result execute(const Command& command);
  Result run_step(const Wait& step);
  Result run_step(const Frames& step);
  Result run_step(const Press& step);
  Result run_step(const Call& step);
  Result run_step(const PrefSetInt& step);
  Result run_step(const PrefSetString& step);
  Result run_step(const PrefDelete& step);
  Result run_step(const HoldJoystick& step);
  Result run_step(const Key& step);
  Result run_step(const Turn& step);
  Result run_step(const Load& step);
  Result run_step(const ExpectPrefInt& step);
  Result run_step(const ExpectPrefString& step);
  Result run_step(const ExpectActive& step);
  Result run_step(const ExpectField& step);
  Result run_step(const ExpectText& step);
  Result run_step(const ExpectNear& step);
  Result run_step(const ExpectScene& step);
  Result run_step(const ExpectEvent& step);
  Result run_step(const Place& step);
  Result run_step(const WalkTo& step);
  Result run_step(const Face& step);
  Result run_step(const Type& step);
  Result run_step(const ExpectReplay& step);
  // Analytics events sent since the run began (a data folder's log may hold older ones).
  std::vector<std::string> events_this_run() const;
  // One walk-to leg: faces the point and holds the joystick forward until the player stands
  // within reach of it; false when the player stops making way.
  bool walk_leg(Object& player, glm::vec3 point);
  // The advert network's commands live in sim_ads.cpp.
  Result run_step(const AdNetworkStep& step);
  Result run_step(const ExpectAdvert& step);
  // Raw input and what it did live in sim_input.cpp.
  Result run_step(const InputStep& step);
  Result run_step(const ExpectInput& step);
  void hold_frames(double seconds);

  Engine& engine_;
  std::ostream& out_;
  std::size_t events_before_ = 0;  // lines the event log held when the run began
  std::optional<glm::vec2> finger_at_;  // where `input finger` holds its finger down
  static constexpr int kSimFinger = 7;
};

// A command that cannot run: the runner reports it and stops the script.
struct StepError {
  std::string reason;
};

void print_summary(const Outcome& outcome, std::ostream& out);
// For a script that did not parse: every error, a note that nothing ran, the summary.
Outcome report_bad_script(const Script& script, std::ostream& out);

// Loads a scene at once rather than at the end of a frame, so the next line of a script sees
// it. Returns why it was refused (empty when loaded); the current scene then stays.
std::vector<std::string> load_scene_now(World& world, const SceneTarget& scene);
std::vector<std::string> load_scene_file_now(World& world, const std::filesystem::path& file);
// "3", "MainMenu" or a file ("tests/data/sim/probe.json": a path, or a name ending in .json).
std::vector<std::string> load_start_scene(World& world, std::string_view scene);

// Objects by path from the scene roots, "A/B/C", whether active or not; nullptr when absent.
Object* find_by_path(const World& world, std::string_view path);

// Field JSON against an expected value: numbers within 1e-4 (relative beyond 1), arrays and
// objects element by element, everything else exactly.
bool json_matches(const Json& actual, const Json& expected);

}  // namespace hb::app::sim
