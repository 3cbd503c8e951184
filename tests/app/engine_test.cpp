// The assembled engine: every service and component type in place, the run's seed and
// clock taken from the options, and a store on disk only when a folder is named.
#include "app/engine.h"

#include <fstream>

#include <gtest/gtest.h>

#include "app/frame_clock.h"
#include "app/sim_command.h"
#include "platform/services/analytics.h"
#include "platform/animation.h"
#include "platform/core/assets.h"
#include "platform/audio.h"
#include "platform/backend/headless/event_log.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/services/device.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/temp_dir.h"
#include "hb_test_paths.h"

namespace hb::app {
namespace {

TEST(Engine, InstallsEveryServiceAndRegistersEveryTypeOnce) {
  Engine first{EngineOptions{}};
  Engine second{EngineOptions{}};  // a second engine in the process registers nothing twice
  World& w = second.world();
  EXPECT_NE(w.service<FrameClock>(), nullptr);
  EXPECT_NE(w.service<AssetLibrary>(), nullptr);
  EXPECT_NE(w.service<MemoryAnalytics>(), nullptr);
  EXPECT_NE(w.service<Device>(), nullptr);
  EXPECT_NE(w.service<ui::UiSystem>(), nullptr);
  EXPECT_NE(w.service<SceneManager>(), nullptr);
  EXPECT_NE(w.service<Physics>(), nullptr);
  EXPECT_NE(w.service<Animation>(), nullptr);
  EXPECT_NE(w.service<Audio>(), nullptr);
  for (const char* type : {"BoxCollider", "CharacterMover", "AudioSource", "Animator", "Canvas", "Button", "Text",
                           "Joystick", "GameManager"}) {
    EXPECT_NE(Registry::instance().find(type), nullptr) << type;
  }
}

TEST(Engine, TakesTheSeedAndTheClockFromTheOptions) {
  EngineOptions options;
  options.seed = 42;
  options.start_time = parse_iso_moment("2026-07-04T12:00:00-04:00", 0);
  Engine engine(options);
  Random expected(42);
  EXPECT_EQ(engine.world().random().next_u64(), expected.next_u64());
  EXPECT_EQ(to_iso_text(engine.clock().now()), "2026-07-04T12:00:00.0000000-04:00");
  engine.frames(120);  // two seconds at the default frame time
  EXPECT_EQ(to_iso_text(engine.clock().now()), "2026-07-04T12:00:02.0000000-04:00");
}

// The world hands its clock to components: a headless run sees the settable clock move with
// the frames; the window's world sees the machine's time and frames do not move it.
TEST(Engine, TheWorldHandsOutTheRunsClock) {
  EngineOptions headless;
  headless.start_time = parse_iso_moment("2026-07-04T12:00:00Z", 0);
  Engine sim(headless);
  sim.frames(60);
  EXPECT_EQ(to_iso_text(sim.world().clock().now()), "2026-07-04T12:00:01.0000000+00:00");

  EngineOptions window;
  window.system_clock = true;
  window.start_time = headless.start_time;  // ignored on the system clock
  Engine real(window);
  EXPECT_EQ(real.world().service<FrameClock>(), nullptr);
  const std::int64_t before = SystemClock().now().utc_ticks;
  real.frames(600);  // ten seconds of frames, run in far less
  const std::int64_t read = real.world().clock().now().utc_ticks;
  const std::int64_t after = SystemClock().now().utc_ticks;
  EXPECT_GE(read, before);
  EXPECT_LE(read, after);
}

TEST(Engine, TheWindowsEventLogIsStampedWithTheRealTime) {
  test::TempDir dir;
  const auto utc_minute = [](const LocalMoment& m) { return to_iso_text(m.with_offset(0)).substr(0, 16); };
  const std::string before = utc_minute(SystemClock().now());
  {
    EngineOptions options;
    options.data_dir = dir.path();
    options.system_clock = true;
    Engine engine(options);
    engine.frames(60);
    send_design_event(engine.world(), "Shop Open");
  }
  const std::string after = utc_minute(SystemClock().now());
  const std::string stamp = test::read_bytes(dir / "events.log").substr(0, 16);
  EXPECT_TRUE(stamp == before || stamp == after) << stamp << " not within " << before << " .. " << after;
}

// A button that loads a scene in the background (level next, NEXT on a result screen) must not
// let the disk pick the frame it lands in, or the same script would pass one run and fail the
// next. Headless, it lands at the end of the first frame after the request, every time.
TEST(Engine, ABackgroundSceneLoadLandsAtTheSameFrameEveryRun) {
  EngineOptions options;
  options.content_dir = std::string(HB_TEST_DATA_DIR) + "/sim";
  for (int run = 0; run < 20; ++run) {
    Engine engine(options);
    SceneManager& scenes = *engine.world().service<SceneManager>();
    ASSERT_TRUE(scenes.load(0));
    engine.frame();
    ASSERT_EQ(scenes.active_name(), "SimLobby");

    const AsyncSceneLoad load = scenes.load_async("SimRoom");
    EXPECT_EQ(load.progress(), 0.0f) << "nothing is read before the frame it lands in";
    engine.frame();
    ASSERT_TRUE(load.is_done()) << "run " << run;
    EXPECT_FALSE(load.failed());
    EXPECT_EQ(scenes.active_name(), "SimRoom") << "run " << run;
  }
}

TEST(Engine, WritesTheStoreAndTheEventLogOnlyInTheNamedFolder) {
  test::TempDir dir;
  {
    EngineOptions options;
    options.data_dir = dir.path();
    Engine engine(options);
    ASSERT_NE(engine.world().service<EventLogAnalytics>(), nullptr);
    engine.prefs().set_int("Cash", 9);
    send_design_event(engine.world(), "Shop Open");
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
  EXPECT_NE(test::read_bytes(dir / "events.log").find("Shop Open"), std::string::npos);
}

TEST(Engine, ADamagedStoreIsMovedAsideAndSaidSoInTheFoldersLog) {
  test::TempDir dir;
  {
    std::ofstream(dir / "prefs.sqlite3") << "this is not a preference store, but it is the player's file";
    EngineOptions options;
    options.data_dir = dir.path();
    Engine engine(options);
    EXPECT_FALSE(engine.store_note().empty());
    EXPECT_EQ(engine.prefs().get_int("Cash"), 0);  // first-run state
  }
  const std::string log = test::read_bytes(dir / "housebreak.log");
  EXPECT_NE(log.find("prefs.sqlite3"), std::string::npos) << log;
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("prefs.sqlite3.broken-")) {
      kept = test::read_bytes(entry.path()) == "this is not a preference store, but it is the player's file";
    }
  }
  EXPECT_TRUE(kept) << "the damaged file is kept aside, byte for byte";
}

TEST(SimOptions, EveryOptionReachesTheRun) {
  const std::vector<std::string_view> args{"--dt", "0.02", "--seed=42", "--now", "2026-05-01T08:00:00+01:00",
                                           "--data-dir", "/tmp/somewhere", "--content", HB_TEST_DATA_DIR "/sim", "--scene", "3",
                                           "--script", "-", "--dump", "tree"};
  const SimOptions options = parse_sim_options(args);
  EXPECT_DOUBLE_EQ(options.engine.frame_time, 0.02);
  EXPECT_EQ(options.engine.seed, 42u);
  ASSERT_TRUE(options.engine.start_time);
  EXPECT_EQ(to_iso_text(*options.engine.start_time), "2026-05-01T08:00:00.0000000+01:00");
  EXPECT_EQ(options.engine.data_dir, std::filesystem::path("/tmp/somewhere"));
  EXPECT_EQ(options.engine.content_dir, std::filesystem::path(HB_TEST_DATA_DIR "/sim"));
  EXPECT_EQ(options.scene, "3");
  EXPECT_EQ(options.script, "-");
  EXPECT_TRUE(options.dump_tree);
  EXPECT_FALSE(options.dump_prefs);
  // Without options: an empty scene, no script, and a store in memory.
  const SimOptions defaults = parse_sim_options({});
  EXPECT_FALSE(defaults.engine.data_dir);
  EXPECT_FALSE(defaults.scene);
  EXPECT_DOUBLE_EQ(defaults.engine.frame_time, 1.0 / 60.0);
}

}  // namespace
}  // namespace hb::app
