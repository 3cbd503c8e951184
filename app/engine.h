// The engine as the executable assembles it: the preference store, the world, every engine
// service and the registered component types. The headless runs (the scenario runner, and
// later bots and benchmarks) step it with a fixed frame time, a seed and a settable clock, so
// a run repeats to the bit; the window gives the world the system clock instead.
// May touch: the data folder it is given, nothing else on disk.
//
// Services take part in each frame in the order they are installed (World::frame walks them
// in that order for begin_frame, physics_step and late_update), so the order here is the frame
// order inside a World step:
//   1. FrameClock    the settable clock moves first; everything this frame reads the new time
//                    (not installed on the system clock, which moves by itself)
//   2. AssetLibrary  no frame work; the loaders of every asset kind
//   3. Analytics     no frame work (the event log, or a recorder in memory)
//   4. Device        collects finished browser launches; no game state
//   4c. SimulatedAdNetwork  loads that became due, the worker's callbacks, then their
//                   main-thread actions, before the touches (a closed advert pays first)
//   5. UiSystem      input: touches reach buttons and the joystick before anything moves
//   6. SceneManager  background loads are built after the frame's logic
//   7. Physics       the fixed steps, then trigger and contact events
//   8. Animation     poses after the components' updates have set parameters
//   9. Audio         plays what this frame's logic started
//  10. CatchRecorder last: the frame's input at its start, the frame's poses at its end
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/input/player_controls.h"
#include "platform/services/clock.h"
#include "platform/services/prefs.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace hb {
class AssetLibrary;
}

namespace hb::app {

// Kept in double: the wall clock advances by the exact frame time (1/60 s, or 0.02 s), so
// an hour of frames is an hour on the clock to the tick; the world steps by it as a float.
inline constexpr double kDefaultFrameTime = 1.0 / 60.0;

// The console log's copy in the data folder.
inline constexpr const char* kLogFileName = "housebreak.log";

struct EngineOptions {
  // The folder of the player's store and event log. Empty keeps everything in memory: nothing
  // is read from or written to disk, so a test run can never touch a real save.
  std::optional<std::filesystem::path> data_dir;
  double frame_time = kDefaultFrameTime;
  std::uint64_t seed = 1;
  // The clock's reading at the first frame; empty starts at FixedClock's default
  // (2026-01-01 09:00 UTC), so that runs do not depend on the day they are made.
  std::optional<LocalMoment> start_time;
  // The window plays on the machine's clock; start_time is then ignored.
  bool system_clock = false;
  std::filesystem::path content_dir = default_content_dir();
  // Headless runs repeat to the bit, so an asynchronous scene load lands at the end of the
  // first frame after the one that asked, read on the main thread; the window reads it in the
  // background and lands it when it is read (SceneManager::set_repeatable_async_loads).
  bool repeatable_async_loads = true;
  // Makes the sound device's output (the window); empty plays silent, as headless runs do.
  std::function<std::unique_ptr<AudioOutput>()> audio_output;
};

// The data folder cannot be used at all (it cannot be created, or is not a folder). A folder
// that cannot be written is no error: the engine plays on a store in memory.
struct EngineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every component type of the engine and the game, registered once per process.
void register_all_types();

// The loaders for every asset kind a scene can name (sounds, animation, sprites), reading
// from content_dir; adds an AssetLibrary to the world when it has none. The scene checker's
// scratch world gets the same ones, so a check refuses exactly what a load would.
AssetLibrary& install_asset_loaders(World& world, const std::filesystem::path& content_dir);

class Engine {
 public:
  explicit Engine(const EngineOptions& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() { return *world_; }
  Prefs& prefs() { return *prefs_; }
  // The settable clock of a headless run (the world reads the system clock instead when
  // EngineOptions::system_clock was set; this one then stands still).
  FixedClock& clock() { return clock_; }
  double frame_time() const { return frame_time_; }
  const std::filesystem::path& content_dir() const { return content_dir_; }
  // Empty for an in-memory run.
  const std::optional<std::filesystem::path>& data_dir() const { return data_dir_; }
  // Non-empty when the store on disk could not be used as it was (it was moved aside, or
  // the run fell back to memory); the store has already logged the same words.
  const std::string& store_note() const { return store_note_; }

  // The player's keys, sticks and fingers, made on the first call; from then every frame
  // starts with them, as the window's frames do.
  PlayerControls& controls();

  // One frame of the fixed frame time; the clock moves with it.
  void frame();
  void frames(int count);
  // Called after every frame (the window's route measurement draws each one); empty: none.
  void set_after_frame(std::function<void()> after) { after_frame_ = std::move(after); }

 private:
  void open_store(const EngineOptions& options);
  void install_services(const EngineOptions& options);

  double frame_time_;
  std::filesystem::path content_dir_;
  std::optional<std::filesystem::path> data_dir_;
  bool data_dir_read_only_ = false;  // nothing is written there: store and events in memory
  std::string store_note_;
  FixedClock clock_;
  SystemClock system_clock_;
  bool on_system_clock_ = false;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<World> world_;  // after prefs_: the world holds a reference to the store
  std::unique_ptr<PlayerControls> controls_;
  std::function<void()> after_frame_;
};

}  // namespace hb::app
