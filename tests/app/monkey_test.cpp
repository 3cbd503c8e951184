// The monkey: random taps (mostly on the buttons on the screen, some anywhere), typing into a
// selected field, the window's keys, joystick pushes, adverts closed and the app left and resumed, thousands a run, headless on the shipped scenes: the menu, every
// house and the city, on several seeds. Wherever the taps lead (a house from the menu, the
// menu from a result panel), after every frame the game must hold: the time scale 0 or 1,
// cash and experience not negative, the play meter within 0..6, at most one result panel on
// the screen, and no error in the log. A failure names the scene, the seed, the action and
// the frame, so the run can be repeated.
//   HB_MONKEY_SEEDS=N (default 2) and HB_MONKEY_ACTIONS=N (default 600) make it longer;
//   scripts/soak.sh runs it so. HB_MONKEY_TRACE=1 prints every action.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine.h"
#include "app/sim_runner.h"
#include "menu/menu_controller.h"
#include "menu/splash_script.h"
#include "platform/backend/ad_network/simulated_ad_network.h"
#include "platform/core/world_driver.h"
#include "platform/input/key_shortcut.h"
#include "platform/packages/joystick.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"
#include "rewards/timed_rewards_energy.h"
#include "state/keys.h"
#include "tests/house/house_kit.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {

int from_environment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  const int n = std::atoi(value);
  return n > 0 ? n : fallback;
}

// The panels that end a level, each by its name and its holder's (the level-ending component's
// object, which stays active); two on the screen at once would be two outcomes of one level.
struct ResultPanel {
  const char* name;
  const char* holder;  // "" for any
};
constexpr ResultPanel kResultPanels[] = {
    {"FailScreen", ""}, {"Panel", "LevelFailed"}, {"CompletedScreen", "LevelCompleted"}, {"ClearedPanel", "LevelCleared"}};

void shown_panels(const Object& object, std::vector<std::string>& out) {
  if (!object.active_in_hierarchy()) return;
  for (const ResultPanel& panel : kResultPanels) {
    const bool held = !*panel.holder || (object.parent() && object.parent()->name() == panel.holder);
    if (object.name() == panel.name && held) out.push_back(object.path());
  }
  for (const Object* child : object.children()) shown_panels(*child, out);
}

class Monkey {
 public:
  // A fresh install opens the menu on the profile screen; otherwise a returning player with
  // some money, so the shop and the house cards are in reach.
  Monkey(const std::string& scene, std::uint64_t seed, bool fresh_install)
      : scene_(scene), rng_(seed), engine_(options(folder_, seed)) {
    reset_statics();
    if (!fresh_install) {
      engine_.prefs().set_int(keys::kFirstTime, 1);
      engine_.prefs().set_int(keys::kCash, 500);
    }
    const std::vector<std::string> refused = app::sim::load_start_scene(engine_.world(), scene);
    EXPECT_TRUE(refused.empty()) << scene << ": " << (refused.empty() ? "" : refused.front());
    log_path_ = folder_ / app::kLogFileName;
  }
  ~Monkey() { reset_statics(); }

  // Plays `actions` random actions; stops at the first broken rule.
  void play(int actions) {
    for (action_ = 0; action_ < actions && !::testing::Test::HasFailure(); ++action_) {
      const int frames = act();
      if (trace_) std::printf("%s action %d: %s\n", scene_.c_str(), action_, last_.c_str());
      for (int f = 0; f < frames && !::testing::Test::HasFailure(); ++f) {
        engine_.frame();
        ++frame_;
        scenes_seen_.insert(engine_.world().service<SceneManager>()->active_name());
        check();
      }
    }
    release_joystick();
  }
  int frames_played() const { return frame_; }
  // The scenes the taps reached, and the log lines read, for the run's figures.
  const std::set<std::string>& scenes_seen() const { return scenes_seen_; }
  int log_lines() const { return log_lines_; }

 private:
  static app::EngineOptions options(const test::TempDir& folder, std::uint64_t seed) {
    app::EngineOptions o;
    o.data_dir = folder.path();  // the log goes to a file there, where the check reads it
    o.seed = seed;
    o.frame_time = 1.0 / 30.0;
    return o;
  }
  static void reset_statics() {
    MenuController::reset_statics();
    splashScript::fromHome = false;
    TimedRewardsEnergy::instance = nullptr;
    test::reset_house_statics();
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  float unit() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng_); }

  // One random action; returns how many frames to play after it.
  int act() {
    // An advert covers the game until closed: a player shuts it, sooner or later, watched or not.
    auto* network = engine_.world().service<SimulatedAdNetwork>();
    if (network && network->full_screen() && pick(3) == 0) {
      last_ = "close the advert";
      network->close_full_screen(pick(2) == 0);
      return 1;
    }
    // A player who selected a field mostly types into it next.
    auto* ui = engine_.world().service<ui::UiSystem>();
    if (ui && ui->focused_field() && pick(3) != 0) {
      type_into_field();
      return 1 + pick(4);
    }
    const int roll = pick(100);
    if (roll < 2) {
      last_ = "leave the app and come back";
      WorldDriver(engine_.world()).set_background(true);
      engine_.frames(1 + pick(10));
      WorldDriver(engine_.world()).set_background(false);
      return 1;
    }
    if (roll < 55) {
      last_ = "tap a button";
      tap_button();
    } else if (roll < 70) {
      last_ = "tap anywhere";
      if (ui) {
        const glm::vec2 size = ui->screen_size();
        ui->press({(unit() + 1) * 0.5f * size.x, (unit() + 1) * 0.5f * size.y});
      }
    } else if (roll < 80) {
      const auto& [key, name] = kShortcutActionNames[static_cast<std::size_t>(pick(3))];
      last_ = "key " + std::string(name);
      press_shortcut(engine_.world(), key);
    } else {
      last_ = "joystick";
      release_joystick();
      if (Joystick* joystick = engine_.world().find_first<Joystick>()) {
        joystick_ = joystick;
        joystick->hold({unit(), unit()});
      }
      return 1 + pick(30);
    }
    return 1 + pick(4);
  }

  void tap_button() {
    auto* ui = engine_.world().service<ui::UiSystem>();
    if (!ui) return;
    std::vector<ui::UiElement> buttons;
    for (const ui::UiElement& e : ui->elements()) {
      const auto* button = e.object->get_component<ui::Button>();
      const auto* field = e.object->get_component<ui::InputField>();
      if ((button && button->enabled() && button->interactable) || (field && field->enabled())) buttons.push_back(e);
    }
    if (buttons.empty()) return;
    const ui::UiElement& chosen = buttons[static_cast<std::size_t>(pick(static_cast<int>(buttons.size())))];
    last_ = "tap " + chosen.object->path();
    ui->press(chosen.rect.center());
  }

  // Typing into the field a tap selected (the profile name): letters, digits, blanks, accents,
  // a byte that is not UTF-8, a rubout; then the edit ends. Nothing when no field is selected.
  void type_into_field() {
    auto* ui = engine_.world().service<ui::UiSystem>();
    if (!ui || !ui->focused_field()) return;
    static const std::string kPieces[] = {"a", "Z", "7", " ", "é", "名", "\xff", "'", "%s", "\\"};
    std::string typed;
    for (int i = pick(12); i >= 0; --i) typed += kPieces[pick(static_cast<int>(std::size(kPieces)))];
    last_ = "type \"" + typed + "\"";
    ui->type_text(typed);
    if (pick(4) == 0) ui->erase_last();
    ui->submit();
  }

  void release_joystick() {
    if (joystick_) joystick_->release();
    joystick_ = nullptr;
  }

  std::string where() {
    std::ostringstream s;
    s << "scene " << scene_ << " (now " << engine_.world().service<SceneManager>()->active_name() << "), action "
      << action_ << " (" << last_ << "), frame " << frame_;
    return s.str();
  }

  void check() {
    World& world = engine_.world();
    const float scale = world.time().time_scale;
    EXPECT_TRUE(scale == 0.0f || scale == 1.0f) << "time scale " << scale << " at " << where();
    Prefs& prefs = engine_.prefs();
    EXPECT_GE(prefs.get_int(keys::kCash), 0) << where();
    EXPECT_GE(prefs.get_int(keys::kXP), 0) << where();
    const int energy = prefs.get_int(keys::kCurrentEnergy);
    EXPECT_TRUE(energy >= 0 && energy <= 6) << "energy " << energy << " at " << where();
    std::vector<std::string> panels;
    for (const Object* root : world.roots()) shown_panels(*root, panels);
    EXPECT_LE(panels.size(), 1u) << (panels.size() > 1 ? panels[0] + " and " + panels[1] : "") << " at " << where();
    check_log();
  }

  // Reads what the log gained since the last frame.
  void check_log() {
    std::ifstream in(log_path_, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(log_read_));
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) break;  // a line still being written is read whole next time
      log_read_ += line.size() + 1;
      ++log_lines_;
      EXPECT_NE(line.rfind("error: ", 0), 0u) << "the log says \"" << line << "\" at " << where();
    }
  }

  std::string scene_;
  std::mt19937_64 rng_;
  test::TempDir folder_;
  app::Engine engine_;
  std::filesystem::path log_path_;
  std::size_t log_read_ = 0;
  int log_lines_ = 0;
  std::set<std::string> scenes_seen_;
  Ref<Joystick> joystick_;
  int action_ = 0;
  int frame_ = 0;
  const bool trace_ = std::getenv("HB_MONKEY_TRACE") != nullptr;
  std::string last_ = "none";
};

std::vector<std::string> scenes() {
  std::vector<std::string> all = {"0", "CityMode"};
  for (int house = 1; house <= 15; ++house) all.push_back(std::to_string(house));
  return all;
}

class MonkeyRun : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyRun, RandomInputKeepsEveryRuleOnEveryFrame) {
  const int seeds = from_environment("HB_MONKEY_SEEDS", 2);
  const int actions = from_environment("HB_MONKEY_ACTIONS", 600);
  int frames = 0;
  int log_lines = 0;
  std::set<std::string> seen;
  for (int seed = 1; seed <= seeds && !HasFailure(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Monkey monkey(GetParam(), static_cast<std::uint64_t>(seed) * 7919u + std::hash<std::string>{}(GetParam()) % 1000u,
                  seed % 2 == 1);
    monkey.play(actions);
    frames += monkey.frames_played();
    log_lines += monkey.log_lines();
    seen.insert(monkey.scenes_seen().begin(), monkey.scenes_seen().end());
  }
  std::string reached;
  for (const std::string& name : seen) reached += " " + name;
  std::printf("monkey %s: %d seeds x %d actions, %d frames, %d log lines checked, reached%s\n", GetParam().c_str(),
              seeds, actions, frames, log_lines, reached.c_str());
  EXPECT_GT(frames, seeds * actions) << "every action plays at least one frame";
}

std::string scene_name(const ::testing::TestParamInfo<std::string>& scene) { return "scene_" + scene.param; }

INSTANTIATE_TEST_SUITE_P(monkey, MonkeyRun, ::testing::ValuesIn(scenes()), scene_name);

}  // namespace
}  // namespace hb
