// The shipped menu scene on a store in memory, for the house selection, the shop and the
// energy tests: load it, play the splash out, then drive it as its buttons do. The clock is
// the engine's settable one, so a test can place stored moments around "now".
#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/engine.h"
#include "menu/menu_controller.h"
#include "menu/splash_script.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "rewards/timed_rewards_energy.h"
#include "state/moments.h"

namespace hb::test {

inline constexpr double kSplash = 3.3;  // the splash clip and its reveal

struct MenuScene {
  app::Engine engine;

  explicit MenuScene(double frame_time = 1.0 / 60.0) : engine(options(frame_time)) { reset_statics(); }
  ~MenuScene() { reset_statics(); }

  static app::EngineOptions options(double frame_time) {
    app::EngineOptions o;
    o.frame_time = frame_time;
    return o;
  }
  static void reset_statics() {
    MenuController::reset_statics();
    splashScript::fromHome = false;
    TimedRewardsEnergy::instance = nullptr;
  }

  Prefs& prefs() { return engine.prefs(); }
  World& world() { return engine.world(); }
  FixedClock& clock() { return engine.clock(); }
  void seconds(double s) { engine.frames(static_cast<int>(s / engine.frame_time() + 0.5)); }

  // A player with a profile: the menu opens on the main screen.
  void returning_player() { prefs().set_int("FirstTime", 1); }

  // Loads the menu and plays the splash out.
  MenuController& open() {
    EXPECT_TRUE(world().service<SceneManager>()->load(0));
    engine.frame();
    seconds(kSplash);
    // A long frame time can leave the reveal a frame later.
    for (int guard = 0; !MenuController::instance && guard < 20; ++guard) engine.frame();
    MenuController* menu = MenuController::instance.get();
    EXPECT_NE(menu, nullptr) << "the splash never revealed the menu";
    return *menu;
  }

  Object& at(const std::string& path) {
    const auto slash = path.find('/');
    const std::string root_name = path.substr(0, slash);
    for (Object* root : world().roots()) {
      if (root->name() != root_name || root->pending_destroy()) continue;
      Object* found = slash == std::string::npos ? root : root->find_child(path.substr(slash + 1));
      if (found) return *found;
    }
    ADD_FAILURE() << "no object " << path;
    static Object* none = nullptr;
    return *none;
  }
  template <class T>
  T& get(const std::string& path) {
    T* c = at(path).get_component<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  bool shown(const std::string& path) { return at(path).active_in_hierarchy(); }
  std::string text(const std::string& path) { return get<ui::Text>(path).text; }
  bool interactable(const std::string& path) { return get<ui::Button>(path).interactable; }
  int events_named(const std::string& name) {
    auto* log = dynamic_cast<MemoryAnalytics*>(world().service<Analytics>());
    if (!log) return -1;
    return static_cast<int>(std::count(log->events.begin(), log->events.end(), name));
  }
  int one_shots(const std::string& path) {
    int n = 0;
    for (const AudioSource::Voice& v : get<AudioSource>(path).voices()) n += v.main ? 0 : 1;
    return n;
  }
  // A stored moment some seconds from now (negative: in the past), in round-trip form.
  std::string moment_from_now(double seconds) {
    LocalMoment m = clock().now();
    m.utc_ticks += static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond));
    return moments::write_round_trip(m);
  }
  int scene_index() { return world().service<SceneManager>()->active_index(); }
};

}  // namespace hb::test
