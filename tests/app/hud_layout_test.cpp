// The HUD prefabs of a house laid out on a 16:9 desktop and a 19.5:9 phone: on every screen a
// player can see, no two elements overlap, none touches the screen's edge, and none sits
// where the window draws its captions or its debug overlay. Buttons that share one place on
// purpose (the context slots: EAT, TAKE KEY and OPEN CASE; OPEN and OPEN GATE; ...) are never
// shown together, so only they may overlap each other.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine.h"
#include "app/sim_runner.h"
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

class HudLayout : public ::testing::TestWithParam<glm::vec2> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::load_start_scene(engine.world(), "1").empty());
    engine.world().service<ui::UiSystem>()->set_screen_size(GetParam());
  }

  Object& at(const std::string& path) {
    Object* o = sim::find_by_path(engine.world(), path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // The laid-out children of a screen's root: the pieces a player sees on it.
  void add_children(std::vector<Piece>& pieces, const std::string& root) {
    for (Object* child : at(root).children()) {
      if (child->get_component<ui::UiRect>()) pieces.push_back({root + "/" + child->name(), ui::screen_rect(*child)});
    }
  }
  void add(std::vector<Piece>& pieces, const std::string& path) { pieces.push_back({path, ui::screen_rect(at(path))}); }
  void add_overlays(std::vector<Piece>& pieces, bool debug) {
    pieces.push_back({"the captions", ui::caption_band(GetParam())});
    if (debug) pieces.push_back({"the debug overlay", ui::debug_overlay_area(GetParam())});
  }

  // Inside the screen with a margin, and clear of each other but for pieces in one place.
  void check(const std::string& screen, const std::vector<Piece>& pieces) {
    const glm::vec2 size = GetParam();
    const float margin = 8.0f * ui::overlay_scale(size);
    for (const Piece& p : pieces) {
      EXPECT_TRUE(p.rect.min.x >= margin && p.rect.min.y >= margin && p.rect.max.x <= size.x - margin &&
                  p.rect.max.y <= size.y - margin)
          << screen << ": " << p.name << " " << describe(p.rect) << " at the screen's edge";
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      for (std::size_t k = i + 1; k < pieces.size(); ++k) {
        const Piece& a = pieces[i];
        const Piece& b = pieces[k];
        if (a.rect == b.rect) continue;  // one place, shown one at a time
        EXPECT_FALSE(a.rect.overlaps(b.rect))
            << screen << ": " << a.name << " " << describe(a.rect) << " overlaps " << b.name << " " << describe(b.rect);
      }
    }
  }

  Engine engine{EngineOptions{}};
};

TEST_P(HudLayout, PlayingShowsNoTwoElementsOnEachOther) {
  std::vector<Piece> pieces;
  add_children(pieces, "HUD/GameplayPanel/Controls");
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.name.ends_with("/Context"); }),
               pieces.end());
  add_children(pieces, "HUD/GameplayPanel/Controls/Context");
  add(pieces, "LevelCompleted/LootCounter");
  add(pieces, "LevelTimer/TimerText");
  add(pieces, "LevelCleared/Countdown");
  add_children(pieces, "CompassMarkerCanvas");
  add_overlays(pieces, true);
  check("playing", pieces);
}

TEST_P(HudLayout, EveryPanelKeepsItsPiecesApartAndClearOfTheCaptions) {
  for (const char* panel : {"HUD/PausePanel", "HUD/ObjectivePanel", "HUD/ObjectiveAgainPanel", "HUD/InstructionPanel",
                            "LevelCompleted/CompletedScreen", "LevelFailed/Panel", "LevelTimer/FailScreen",
                            "LevelCleared/ClearedPanel", "LevelTimer/LuckChancePanel", "LevelCleared/ObjectiveAchieved"}) {
    std::vector<Piece> pieces;
    add_children(pieces, panel);
    // The settings panel opened from the pause panel is a screen of its own over it (below).
    std::erase_if(pieces, [](const Piece& p) { return p.name == "HUD/PausePanel/Settings"; });
    add_overlays(pieces, false);
    check(panel, pieces);
  }
}

// The catch replay's title, legend, label, time bar and buttons, over the view from above.
TEST_P(HudLayout, TheReplayKeepsItsControlsApartAndClearOfTheCaptions) {
  std::vector<Piece> pieces;
  add_children(pieces, "LevelFailed/Replay/View/TopBar");
  add_children(pieces, "LevelFailed/Replay/View/BottomBar");
  add(pieces, "LevelFailed/Replay/View/Caught");
  add_overlays(pieces, false);
  check("the replay", pieces);
}

// Every row of the settings panel keeps its label, buttons and value apart from the other
// rows' and inside the screen; the panel is the same in the menu, so this covers both.
TEST_P(HudLayout, TheSettingsPanelsRowsStayApart) {
  std::vector<Piece> pieces;
  const std::string rows = "HUD/PausePanel/Settings/Panel/Rows";
  for (Object* row : at(rows).children()) {
    for (Object* part : row->children()) {
      // A switch's value is written on its own button.
      if (part->name() == "Value" && (row->find_child("Toggle") || row->find_child("Rebind"))) continue;
      pieces.push_back({rows + "/" + row->name() + "/" + part->name(), ui::screen_rect(*part)});
    }
  }
  ASSERT_GT(pieces.size(), 40u) << "the rows were not found";
  for (const char* part : {"Title", "Close", "ResetControls", "Hint"}) add(pieces, "HUD/PausePanel/Settings/Panel/" + std::string(part));
  check("settings", pieces);
}

// The pop-ups over play (the luck chance and its no-internet note, the objective-achieved
// banner) leave the counter, the clock and the cleared countdown readable.
TEST_P(HudLayout, PopUpsOverPlayLeaveTheCountersReadable) {
  for (const char* popup : {"LevelTimer/LuckChancePanel", "LevelTimer/NoInternetPanel", "LevelCleared/ObjectiveAchieved"}) {
    std::vector<Piece> pieces;
    add(pieces, popup);
    add(pieces, "LevelCompleted/LootCounter");
    add(pieces, "LevelTimer/TimerText");
    add(pieces, "LevelCleared/Countdown");
    add(pieces, "HUD/GameplayPanel/Controls/PauseButton");
    check(popup, pieces);
  }
}

// 1280 x 720 (16:9) and 1170 x 540 (19.5:9), the sizes the screenshots are taken at.
INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::Values(glm::vec2{1280, 720}, glm::vec2{1170, 540}),
                         [](const ::testing::TestParamInfo<glm::vec2>& screen) {
                           return std::to_string(static_cast<int>(screen.param.x)) + "x" +
                                  std::to_string(static_cast<int>(screen.param.y));
                         });

}  // namespace
}  // namespace hb::app
