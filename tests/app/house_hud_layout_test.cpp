// What each house adds to the playing HUD (an outdoor counter's label, a countdown under the
// objective button) laid out with the HUD it joins, on a 16:9 desktop and a 19.5:9 phone:
// every piece on the screen, none on another, none where the window draws its captions, in the
// right-handed layout and the left-handed one (the thumb buttons mirrored to the left). The
// HUD prefabs alone are checked in hud_layout_test.cpp; a house's overlay can move or add
// pieces, and a piece moved off the screen is simply never seen.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine.h"
#include "app/sim_runner.h"
#include "platform/input/player_settings.h"
#include "platform/ui/handed_layout.h"
#include "platform/ui/overlay_places.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/ui/screen_rect_text.h"

namespace hb::app {
namespace {

using test::describe;

struct Piece {
  std::string name;
  ui::ScreenRect rect;
};

using HouseAndScreen = std::tuple<int, glm::vec2, bool>;

class HouseHudLayout : public ::testing::TestWithParam<HouseAndScreen> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::load_start_scene(engine.world(), std::to_string(house())).empty());
    engine.world().service<ui::UiSystem>()->set_screen_size(screen());
    if (left_handed()) {
      engine.world().prefs().set_int(kLeftHandedKey, 1);
      // On the controls, which stay off until play starts.
      Object* controls = sim::find_by_path(engine.world(), "HUD/GameplayPanel/Controls");
      auto* layout = controls ? controls->get_component<ui::HandedLayout>() : nullptr;
      ASSERT_NE(layout, nullptr) << "the HUD has no left-handed layout";
      layout->update();
      ASSERT_TRUE(layout->mirrored());
    }
  }
  int house() const { return std::get<0>(GetParam()); }
  glm::vec2 screen() const { return std::get<1>(GetParam()); }
  bool left_handed() const { return std::get<2>(GetParam()); }

  Object* find(const std::string& path) { return sim::find_by_path(engine.world(), path); }
  void add(const std::string& path, Object& o) {
    if (o.get_component<ui::UiRect>()) pieces.push_back({path, ui::screen_rect(o)});
  }
  void add_children(const std::string& root) {
    Object* parent = find(root);
    ASSERT_NE(parent, nullptr) << root;
    for (Object* child : parent->children()) add(root + "/" + child->name(), *child);
  }

  Engine engine{EngineOptions{}};
  std::vector<Piece> pieces;
};

TEST_P(HouseHudLayout, WhatTheHouseAddsToPlayIsOnTheScreenAndClearOfTheRest) {
  // The HUD in play, as the prefab test gathers it, plus every other piece of the gameplay
  // panel (a house's own countdown) and the labels of its outdoor counters.
  add_children("HUD/GameplayPanel/Controls");
  std::erase_if(pieces, [](const Piece& p) { return p.name.ends_with("/Context"); });
  add_children("HUD/GameplayPanel/Controls/Context");
  for (Object* child : find("HUD/GameplayPanel")->children()) {
    // The weapon chooser is a pop-up of its own, opened from its button over the rest.
    if (child->name() == "Controls" || child->name() == "WeaponChooser") continue;
    add("HUD/GameplayPanel/" + child->name(), *child);
    for (Object* line : child->children()) add("HUD/GameplayPanel/" + child->name() + "/" + line->name(), *line);
  }
  for (const char* path : {"LevelCompleted/LootCounter", "LevelTimer/TimerText", "LevelCleared/Countdown"}) {
    add(path, *find(path));
  }
  add_children("CompassMarkerCanvas");
  if (Object* watchers = find("Watchers")) {
    for (Object* watcher : watchers->children()) {
      // A house that does not ask for things thrown out hides the counter's label.
      const std::string label = "Watchers/" + watcher->name() + "/Label";
      if (Object* shown = find(label); shown && shown->active_self()) add_children(label);
    }
  }
  // The houses' counters share the column under the objective button with the debug overlay
  // (F3, a developer's view), so only the captions are kept clear here.
  pieces.push_back({"the captions", ui::caption_band(screen())});

  const float margin = 8.0f * ui::overlay_scale(screen());
  for (const Piece& p : pieces) {
    EXPECT_TRUE(p.rect.min.x >= margin && p.rect.min.y >= margin && p.rect.max.x <= screen().x - margin &&
                p.rect.max.y <= screen().y - margin)
        << "house " << house() << ": " << p.name << " " << describe(p.rect) << " is not on the screen";
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    for (std::size_t k = i + 1; k < pieces.size(); ++k) {
      const Piece& a = pieces[i];
      const Piece& b = pieces[k];
      if (a.rect == b.rect) continue;  // one place, shown one at a time
      // A countdown's caption and its number are one piece drawn as two lines.
      if (a.name.starts_with(b.name + "/") || b.name.starts_with(a.name + "/")) continue;
      EXPECT_FALSE(a.rect.overlaps(b.rect)) << "house " << house() << ": " << a.name << " " << describe(a.rect)
                                            << " overlaps " << b.name << " " << describe(b.rect);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Houses, HouseHudLayout,
                         ::testing::Combine(::testing::Range(1, 16),
                                            ::testing::Values(glm::vec2{1280, 720}, glm::vec2{1170, 540}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<HouseAndScreen>& p) {
                           const glm::vec2 s = std::get<1>(p.param);
                           return "house" + std::to_string(std::get<0>(p.param)) + "_" +
                                  std::to_string(static_cast<int>(s.x)) + "x" + std::to_string(static_cast<int>(s.y)) +
                                  (std::get<2>(p.param) ? "_left_handed" : "");
                         });

}  // namespace
}  // namespace hb::app
