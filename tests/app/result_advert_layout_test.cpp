// The screens a house shows with the medium-rectangle advert over them (the completed screen, the
// time's-up fail screen, the pause panel) laid out with the advert where the window draws it, on
// a 16:9 desktop and a 19.5:9 phone: the advert covers none of their titles, figures or buttons.
// The advert's place is read from the house's own advert controller, so moving either the advert
// or a screen's pieces is checked against the other.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads_controller.h"
#include "app/engine.h"
#include "app/sim_runner.h"
#include "platform/ui/overlay_places.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/ui/screen_rect_text.h"

namespace hb::app {
namespace {

using test::describe;

class ResultAdvertLayout : public ::testing::TestWithParam<glm::vec2> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim::load_start_scene(engine.world(), "1").empty());
    engine.world().service<ui::UiSystem>()->set_screen_size(GetParam());
    const AdsController* ads = engine.world().find_first<AdsController>();
    ASSERT_NE(ads, nullptr) << "the house has no advert controller";
    advert = ui::banner_advert_area(ads->RecBannerAdPosition, AdSize::medium_rectangle(), GetParam());
  }

  // Every laid-out piece of the screen, its buttons' labels with them, none under the advert
  // and every one still on the screen beside it.
  void check(const std::string& root) {
    Object* screen = sim::find_by_path(engine.world(), root);
    ASSERT_NE(screen, nullptr) << root;
    int pieces = 0;
    for (Object* child : screen->children()) {
      // A screen opened over this one (the settings from the pause panel) is not shown with it.
      if (!child->active_self() || !child->get_component<ui::UiRect>()) continue;
      ++pieces;
      const ui::ScreenRect rect = ui::screen_rect(*child);
      EXPECT_FALSE(rect.overlaps(advert)) << root << "/" << child->name() << " " << describe(rect)
                                          << " is under the advert " << describe(advert);
      EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= GetParam().x && rect.max.y <= GetParam().y)
          << root << "/" << child->name() << " " << describe(rect) << " is off the screen";
    }
    EXPECT_GT(pieces, 3) << root << ": its pieces were not found";
  }

  Engine engine{EngineOptions{}};
  ui::ScreenRect advert;
};

TEST_P(ResultAdvertLayout, TheCompletedScreenReadsBesideTheAdvert) { check("LevelCompleted/CompletedScreen"); }

TEST_P(ResultAdvertLayout, TheTimesUpScreenReadsBesideTheAdvert) { check("LevelTimer/FailScreen"); }

TEST_P(ResultAdvertLayout, ThePausePanelReadsBesideTheAdvert) { check("HUD/PausePanel"); }

// The advert keeps the size a phone gives it: most of a landscape screen's height, whatever its width.
TEST(BannerAdvertArea, AMediumRectangleGrowsWithTheScreensHeightAndKeepsToItsCorner) {
  struct Case {
    AdPosition position;
    glm::vec2 screen;
    ui::ScreenRect expected;
  };
  const std::vector<Case> cases{
      {AdPosition::top_left, {1280, 720}, {{0, 0}, {600, 500}}},
      {AdPosition::top_right, {1280, 720}, {{680, 0}, {1280, 500}}},
      {AdPosition::bottom_left, {1170, 540}, {{0, 165}, {450, 540}}},
      {AdPosition::center, {1170, 540}, {{360, 82.5f}, {810, 457.5f}}},
      // Below a phone's height the points stay pixels.
      {AdPosition::bottom_right, {640, 300}, {{340, 50}, {640, 300}}},
  };
  for (const Case& c : cases) {
    const ui::ScreenRect got = ui::banner_advert_area(c.position, AdSize::medium_rectangle(), c.screen);
    EXPECT_EQ(got, c.expected) << ad_position_name(c.position) << " at " << c.screen.x << "x" << c.screen.y << ": "
                               << describe(got);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultAdvertLayout, ::testing::Values(glm::vec2{1280, 720}, glm::vec2{1170, 540}),
                         [](const ::testing::TestParamInfo<glm::vec2>& screen) {
                           return std::to_string(static_cast<int>(screen.param.x)) + "x" +
                                  std::to_string(static_cast<int>(screen.param.y));
                         });

}  // namespace
}  // namespace hb::app
