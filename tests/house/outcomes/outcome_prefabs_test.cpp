// The outcome prefabs as a house places them: they pass the scene checker, and in a scene with
// the player and the HUD their paths meet (the fail screen's loot labels, the timer hidden by
// the completed screen, the cash template and its counter), the clock runs out into the luck
// chance and the fail screen, the take flies to its counter and wins the house, and the
// result buttons reach the HUD.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/engine.h"
#include "house/outcomes/collection_manager.h"
#include "house/outcomes/level_failed.h"
#include "house/outcomes/time_manager.h"
#include "house/player/gameplay_ui_controller.h"
#include "state/add_cash_splash_anim.h"
#include "platform/scene/scene_check.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "state/game_manager.h"
#include "state/template_holder.h"
#include "tests/platform/temp_dir.h"
#include "hb_build_paths.h"

namespace hb::test::outcomes {
namespace {

// One test runs the scene checker over the whole content directory and looks only at the prefab
// files listed here. The others share a fixture that writes a small scene to a temporary
// directory, loads it into an engine and reads the two managers through their static instances.
// Play then begins through the HUD's own button, time passes in engine frames, and results are
// read from objects found by path. The static gameStart flag outlives an engine, so the fixture
// clears it before and after its tests.
constexpr const char* kOurPrefabs[] = {"level_timer.json",     "fail_screen.json",   "failed_panel.json",
                                       "completed_panel.json", "cleared_panel.json", "cash_label.json"};

TEST(OutcomePrefabs, PassTheSceneChecker) {
  app::register_all_types();
  const SceneCheckReport report = check_scene_content(HB_CONTENT_DIR, [](World& world) {
    app::install_asset_loaders(world, HB_CONTENT_DIR);
  });
  // A file must have been checked and must not be named in a problem. Without the first condition
  // a prefab that was never visited would pass, having no problems. Problems of other files do not
  // fail this test.
  for (const char* file : kOurPrefabs) {
    EXPECT_TRUE(std::any_of(report.checked.begin(), report.checked.end(),
                            [&](const std::filesystem::path& p) { return p.filename() == file; }))
        << file << " was not checked";
    for (const std::string& problem : report.problems) EXPECT_EQ(problem.find(file), std::string::npos) << problem;
  }
}

class OutcomesInAHouse : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::gameStart = false;
    write_bytes(dir / "house.json", R"({
      "scene": "House03",
      "objects": [
        { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
        { "prefab": "player" },
        { "prefab": "hud" },
        { "prefab": "level_timer" },
        { "prefab": "completed_panel" },
        { "prefab": "failed_panel" },
        { "prefab": "cleared_panel" }
      ] })");
    ASSERT_TRUE(scenes().load_file(dir / "house.json")) << scenes().last_problems().front();
    // The managers are read only after two frames of the loaded scene. A failed assert in SetUp
    // also keeps the test body from running, so the tests may use both pointers unchecked.
    engine.frames(2);
    timer = TimeManager::instance.get();
    loot = CollectionManager::instance.get();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(loot, nullptr);
  }
  void TearDown() override { GameManager::gameStart = false; }

  SceneManager& scenes() { return *engine.world().service<SceneManager>(); }
  // For "LevelTimer/FailScreen" the fallback compares each root's name with "LevelTimer" and asks
  // the match for "FailScreen"; a path without a slash means the root itself. The path must name
  // an object of the scene.
  Object& part(const char* path) {
    Object* found = engine.world().find_object(path);
    if (!found) {
      // Switched-off parts are not found by path; walk from the root instead.
      const std::string p = path;
      const auto slash = p.find('/');
      for (Object* root : engine.world().roots()) {
        if (root->name() != p.substr(0, slash)) continue;
        found = slash == std::string::npos ? root : root->find_child(p.substr(slash + 1));
      }
    }
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  std::string text_of(const char* path) { return part(path).get_component<ui::Text>()->text; }
  // Clicking the real button tests its binding on the way. A failed assert leaves only this
  // helper, not the test that called it.
  void play() {
    part("HUD/ObjectivePanel/PlayButton").get_component<ui::Button>()->click();
    ASSERT_TRUE(GameManager::gameStart);
  }
  // Looks at the first binding only. The assert comes first because an empty list has no element
  // to index.
  static void expect_hud_call(const ui::Button& button, const char* op) {
    ASSERT_FALSE(button.on_click.empty());
    EXPECT_EQ(button.on_click[0].op->name, op);
    EXPECT_NE(dynamic_cast<GamePlay_UiController*>(button.on_click[0].target.get()), nullptr);
  }

  // Declared before the engine, so that the engine is destroyed first and the directory holding
  // its scene goes after it.
  TempDir dir;
  app::Engine engine{app::EngineOptions{}};
  TimeManager* timer = nullptr;
  CollectionManager* loot = nullptr;
};

TEST_F(OutcomesInAHouse, ThePrefabsFindEachOther) {
  EXPECT_EQ(timer->failScreen.get(), &part("LevelTimer/FailScreen"));
  EXPECT_EQ(loot->cashText.size(), 3u);
  // The order of cashText matters: index 2 has to be the label on the fail screen, which belongs
  // to another prefab than the collection manager's own labels.
  EXPECT_EQ(loot->cashText[2].get(), part("LevelTimer/FailScreen/Cash").get_component<ui::Text>());
  EXPECT_EQ(loot->objectHideWhenClear[0].get(), &part("LevelTimer"));
  ASSERT_NE(TemplateHolder::Instance.get(), nullptr);
  // The template stays switched off; only its copies are shown.
  EXPECT_FALSE(TemplateHolder::Instance->cashPref->active_self());
  auto* failed = engine.world().find_first<Level_failed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->Third_person_Controller.get(), engine.world().find_object("Player"));
  EXPECT_EQ(text_of("LevelCompleted/LootCounter"), "0/100");
}

TEST_F(OutcomesInAHouse, TheClockRunsOutIntoTheLuckChanceThenTheFailScreen) {
  timer->Timer = 1.0f;
  play();
  // At 60 frames a second the one-second clock is half a second past its end here.
  engine.frames(90);  // 1.5 s
  EXPECT_TRUE(part("LevelTimer/LuckChancePanel").active_self());
  expect_hud_call(*part("LevelTimer/FailScreen/RestartButton").get_component<ui::Button>(), "gameplay_buttons");
  auto& video = *part("LevelTimer/LuckChancePanel/VideoButton").get_component<ui::Button>();
  ASSERT_EQ(video.on_click.size(), 1u);
  EXPECT_EQ(video.on_click[0].target.get(), timer);

  // Written straight to the field, past Add_Cash, so no label knows of it until the fail screen
  // refreshes them.
  loot->collectedCash = 35;
  // The chance opened at about 1 s, stays 5 s and is followed by a 2 s delay, so the fail screen
  // is due at about 8 s; this run ends at 8.5 s.
  engine.frames(60 * 7);
  EXPECT_TRUE(part("LevelTimer/FailScreen").active_self());
  EXPECT_EQ(text_of("LevelTimer/FailScreen/Cash"), "35") << "the loot labels are refreshed";
  EXPECT_EQ(engine.world().time().time_scale, 0.0f);
}

TEST_F(OutcomesInAHouse, TheTakeFliesToItsCounterAndWinsTheHouse) {
  play();
  // 60 of 100 leaves the house unwon, so the counter and the flying label can be watched alone.
  loot->Add_Cash(60);
  Object& counter = part("LevelCompleted/LootCounter");
  EXPECT_EQ(counter.get_component<ui::Text>()->text, "60/100");
  Object* badge = nullptr;
  for (Object* child : part("LevelCompleted").children()) {
    // The copy keeps the template's name, so being active is what tells the two apart.
    if (child->name() == "CashLabelTemplate" && child->active_self()) badge = child;
  }
  ASSERT_NE(badge, nullptr) << "a shown copy of the template";
  EXPECT_EQ(badge->find_child("Amount")->get_component<ui::Text>()->text, "+60");
  engine.frames(60);
  // It flies to the counter and lands just beside it, never on its figures.
  const ui::ScreenRect landed = ui::screen_rect(*badge);
  const ui::ScreenRect figures = ui::screen_rect(counter);
  EXPECT_NEAR(landed.center().y, figures.center().y, 1.0f);
  EXPECT_GE(landed.min.x, figures.max.x);
  EXPECT_LT(landed.min.x - figures.max.x, 10.0f);

  // 60 + 40 reaches the target of 100 exactly, which already counts as a win.
  loot->Add_Cash(40);
  engine.frames(150);
  EXPECT_TRUE(part("LevelCompleted/CompletedScreen").active_self());
  EXPECT_FALSE(part("LevelTimer").active_self()) << "so that a video earned here doubles the take";
  EXPECT_EQ(text_of("LevelCompleted/CompletedScreen/Cash"), "100");
  auto& double_up = *part("LevelCompleted/CompletedScreen/DoubleUpButton").get_component<ui::Button>();
  ASSERT_EQ(double_up.on_click.size(), 1u);
  // The double-up goes to the collection manager, unlike the luck chance's video button, which
  // goes to the timer.
  EXPECT_EQ(double_up.on_click[0].target.get(), loot);
  expect_hud_call(*part("LevelCompleted/CompletedScreen/NextButton").get_component<ui::Button>(), "gameplay_buttons");
}

TEST_F(OutcomesInAHouse, TheFailedPanelShowsAfterACapture) {
  auto* failed = engine.world().find_first<Level_failed>();
  ASSERT_NE(failed, nullptr);
  play();
  failed->start_sequence(failed->MissionFailed(1.0f));
  // 70 frames are about 1.17 s, a little over the one second handed to MissionFailed.
  engine.frames(70);
  EXPECT_TRUE(part("LevelFailed/Panel").active_self());
  EXPECT_FALSE(engine.world().find_object("Player")) << "the player's character is switched off";
  expect_hud_call(*part("LevelFailed/Panel/MenuButton").get_component<ui::Button>(), "Home_Btn_Clicked");
}

}  // namespace
}  // namespace hb::test::outcomes
