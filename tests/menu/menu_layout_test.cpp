// The menu's screens laid out on a 16:9 desktop and a 19.5:9 phone with the advert banner at
// the bottom centre, where the menu shows it whenever the network is up: nothing a player taps
// or reads on a screen (its buttons and its texts) may lie under the banner, and none may
// hang over the screen's edge.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "rewards/energy_bars.h"
#include "platform/ui/overlay_places.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/ui/screen_rect_text.h"

namespace hb::test {
namespace {

class MenuLayout : public ::testing::TestWithParam<glm::vec2> {
 protected:
  void SetUp() override {
    // Three houses robbed and no energy: the house selection shows its new-game, continue and
    // energy-for-a-video buttons as well as the card's.
    menu.returning_player();
    menu.prefs().set_string("nameOfPlayer", "Robin");
    menu.prefs().set_int("RobbedHouses", 3);
    menu.prefs().set_int("CompletedLevel", 4);
    menu.prefs().set_int("FirstTimeEnergy", 1);
    menu.prefs().set_int("CurrentEnergy", 0);
    menu.world().service<ui::UiSystem>()->set_screen_size(GetParam());
    controller = &menu.open();
  }

  // Every shown button and every text with something written in it, under root.
  void collect(Object& object, const std::string& path, std::vector<std::pair<std::string, ui::ScreenRect>>& out) {
    if (!object.active_in_hierarchy()) return;
    const auto* text = object.get_component<ui::Text>();
    if (object.get_component<ui::Button>() || (text && !text->text.empty())) out.emplace_back(path, ui::screen_rect(object));
    for (Object* child : object.children()) collect(*child, path + "/" + child->name(), out);
  }

  void check(const std::string& screen) { check(screen, ui::bottom_banner_area(GetParam())); }
  void check(const std::string& screen, const ui::ScreenRect& banner) {
    std::vector<std::pair<std::string, ui::ScreenRect>> pieces;
    collect(menu.at(screen), screen, pieces);
    ASSERT_FALSE(pieces.empty()) << screen << " shows nothing";
    const glm::vec2 size = GetParam();
    for (const auto& [path, rect] : pieces) {
      if (!rect.overlaps({{0, 0}, size})) continue;  // a card parked beyond the edge until it is dealt
      EXPECT_FALSE(rect.overlaps(banner)) << path << " " << describe(rect) << " lies under the banner " << describe(banner);
      EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= size.x && rect.max.y <= size.y)
          << path << " " << describe(rect) << " leaves the screen";
    }
  }

  MenuScene menu;
  MenuController* controller = nullptr;
};

TEST_P(MenuLayout, TheMainScreenKeepsClearOfTheBanner) { check("Menu/main_screen"); }

TEST_P(MenuLayout, TheHouseSelectionKeepsItsCardAndButtonsClearOfTheBanner) {
  controller->Show_A_Screen_OnAnother("HouseSelection");
  menu.seconds(3.0);  // the cards dealt out, the centred one still
  ASSERT_TRUE(menu.shown("Menu/HouseSelection/Cards/Card4/Play"));
  ASSERT_TRUE(menu.shown("Menu/HouseSelection/GetEnergy"));
  check("Menu/HouseSelection");
}

TEST_P(MenuLayout, EveryOverlayScreenKeepsClearOfTheBanner) {
  for (const char* screen : {"CreateProfile", "Profile", "SettingScreen", "ShopMenu", "AddCoins", "InventoryScreen",
                             "InventoryQuantity", "Store", "Rewarded_Videos", "BoxReward", "BoxRewardRandomeMenu",
                             "NoInternet", "NewGameConfirmationMenu", "Exit_panel", "ResetConfirmation",
                             "Loading_screen", "CityModeScreen", "NoEnergy", "Levels_screen"}) {
    Object& shown = menu.at(std::string("Menu/") + screen);
    shown.set_active(true);
    menu.engine.frame();
    check(std::string("Menu/") + screen);
    shown.set_active(false);
  }
}

// Continuing shows the medium rectangle at the top left while the house loads.
TEST_P(MenuLayout, TheLoadingScreenLeavesTheCornerToTheRectangleAdvert) {
  controller->Show_Loading_screen();
  menu.engine.frame();
  check("Menu/Loading_screen", ui::top_left_rect_banner_area(GetParam()));
  check("Menu/Loading_screen");
}

// The no-energy message shows over the house selection for 4 seconds; the button that earns a
// bar with a video must stay in sight beside it.
TEST_P(MenuLayout, TheNoEnergyMessageLeavesTheVideoButtonInSight) {
  controller->Show_A_Screen_OnAnother("HouseSelection");
  menu.seconds(3.0);
  menu.get<energyBars>("Menu/EnergyGate").Play("old");
  menu.engine.frame();
  ASSERT_TRUE(menu.shown("Menu/NoEnergy"));
  ASSERT_TRUE(menu.shown("Menu/HouseSelection/GetEnergy"));
  const ui::ScreenRect message = ui::screen_rect(menu.at("Menu/NoEnergy"));
  const ui::ScreenRect video = ui::screen_rect(menu.at("Menu/HouseSelection/GetEnergy"));
  EXPECT_FALSE(message.overlaps(video)) << describe(message) << " covers " << describe(video);
}

// The toast says why a purchase was refused or a reward is not ready; the banner must not
// hide it.
TEST_P(MenuLayout, TheToastKeepsClearOfTheBanner) {
  controller->Show_ShopScreen();
  controller->start_sequence(controller->notification_box_show_routine("Don't Have Enough Money"));
  menu.engine.frame();
  check("Menu/Notification");
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout, ::testing::Values(glm::vec2{1280, 720}, glm::vec2{1170, 540}),
                         [](const ::testing::TestParamInfo<glm::vec2>& screen) {
                           return std::to_string(static_cast<int>(screen.param.x)) + "x" +
                                  std::to_string(static_cast<int>(screen.param.y));
                         });

}  // namespace
}  // namespace hb::test
