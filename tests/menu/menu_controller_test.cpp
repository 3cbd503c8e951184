// The main menu as it ships: the real menu scene loaded headless on a store in memory, the
// splash played out, then the menu driven by its operations as its buttons drive it. Checks
// the opening screen, the continue button's states, the name rule, the profile, the sound
// button, rank and experience, selling loot, new game and the hand-over to a house, the
// levels screen after a house, the toast, the box reward, the loading bar and the splash.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine.h"
#include "menu/loading_image.h"
#include "menu/menu_controller.h"
#include "menu/splash_script.h"
#include "platform/audio.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace hb::app {
namespace {

constexpr double kSplash = 3.3;  // the splash clip is 3 s, plus 0.2 s before the reveal

// Each test builds its own Engine, but the menu's static members outlive it, so they are reset at
// both ends to keep one test from steering the next.
struct Menu {
  Engine engine{EngineOptions{}};

  Menu() {
    // A test that wants another value, such as Calledfrom_LevelsNext or fromHome, must set it
    // after this constructor and before the scene is loaded.
    MenuController::reset_statics();
    splashScript::fromHome = false;
  }
  // The body runs before the engine member is destroyed, so the statics are cleared while the
  // world still exists.
  ~Menu() { MenuController::reset_statics(); }

  Prefs& prefs() { return engine.prefs(); }
  World& world() { return engine.world(); }
  // Rounds to the nearest whole frame: at a frame time of 1/60 s, 0.2 s would run 12 frames.
  void seconds(double s) { engine.frames(static_cast<int>(s / engine.frame_time() + 0.5)); }

  // Loads the menu and plays the splash out.
  MenuController& open() {
    // Preferences that decide the opening screen must be set before this load. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(world().service<SceneManager>()->load(0));
    engine.frame();
    seconds(kSplash);
    MenuController* menu = MenuController::instance.get();
    EXPECT_NE(menu, nullptr) << "the splash never revealed the menu";
    return *menu;
  }

  // The part before the first slash names a root object and the rest is looked up below it, so
  // "Menu/main_screen" searches for main_screen under the root Menu. A path without a slash gives
  // the root itself.
  Object& at(const std::string& path) {
    const auto slash = path.find('/');
    const std::string root_name = path.substr(0, slash);
    for (Object* root : world().roots()) {
      if (root->name() != root_name) continue;
      Object* found = slash == std::string::npos ? root : root->find_child(path.substr(slash + 1));
      // A root of the right name that lacks the child does not end the search; a later root with
      // the same name may have it.
      if (found) return *found;
    }
    ADD_FAILURE() << "no object " << path;
    static Object* none = nullptr;
    return *none;
  }
  // Takes the parents into account: an object switched on under a hidden parent does not count as
  // shown.
  bool shown(const std::string& path) { return at(path).active_in_hierarchy(); }
  std::string text(const std::string& path) { return at(path).get_component<ui::Text>()->text; }
  bool interactable(const std::string& path) { return at(path).get_component<ui::Button>()->interactable; }
  int events_named(const std::string& name) {
    auto* log = dynamic_cast<MemoryAnalytics*>(world().service<Analytics>());
    // -1 matches no expected count, so a different analytics service fails the test instead of
    // looking like zero events.
    if (!log) return -1;
    return static_cast<int>(std::count(log->events.begin(), log->events.end(), name));
  }
  int clicks() {
    int n = 0;
    // The source's main voice is left out, so only one-shot sounds count as clicks.
    for (const AudioSource::Voice& v : at("Menu/Clicks").get_component<AudioSource>()->voices()) n += v.main ? 0 : 1;
    return n;
  }
};

TEST(MenuOpening, AFreshInstallOpensOnProfileCreationWithContinueDisabled) {
  Menu m;
  m.open();
  EXPECT_TRUE(m.shown("Menu/CreateProfile"));
  EXPECT_FALSE(m.shown("Menu/main_screen"));
  // The button can be read although its screen is hidden, because the lookup finds inactive
  // objects too.
  EXPECT_FALSE(m.interactable("Menu/main_screen/ContinueButton"));
  EXPECT_EQ(m.text("Menu/main_screen/ContinueButton/Day"), "");
  // The label is dimmed to an alpha of 150/255, about 0.59, to match the disabled button.
  EXPECT_NEAR(m.at("Menu/main_screen/ContinueButton/Label").get_component<ui::Text>()->color.a, 150.0f / 255.0f, 1e-4);
  EXPECT_EQ(m.events_named("Game Launched"), 1);
}

TEST(MenuOpening, TheContinueButtonFollowsTheHousesRobbed) {
  struct Case {
    int robbed;
    bool interactable;
    const char* day;
    const char* label;
  };
  // The day is one above the houses robbed: 1 gives day 2 and 14 gives day 15. At 15 no house is
  // left, so the text changes and the button is disabled.
  for (const Case c : {Case{1, true, "Day # 2", "CONTINUE"}, Case{14, true, "Day # 15", "CONTINUE"},
                       Case{15, false, "Game Completed", "Start New Game"}}) {
    SCOPED_TRACE(c.robbed);
    Menu m;
    // Marks the profile as already created; without it the menu opens on profile creation instead
    // of the main screen.
    m.prefs().set_int("FirstTime", 1);
    m.prefs().set_int("RobbedHouses", c.robbed);
    m.open();
    EXPECT_TRUE(m.shown("Menu/main_screen"));
    EXPECT_EQ(m.interactable("Menu/main_screen/ContinueButton"), c.interactable);
    EXPECT_EQ(m.text("Menu/main_screen/ContinueButton/Day"), c.day);
    EXPECT_EQ(m.text("Menu/main_screen/ContinueButton/Label"), c.label);
    // The label stays fully opaque even for the completed game, where the button is disabled; only
    // the fresh install dims it.
    EXPECT_FLOAT_EQ(m.at("Menu/main_screen/ContinueButton/Label").get_component<ui::Text>()->color.a, 1.0f);
  }
}

TEST(MenuProfile, ANameOfTwoCharactersEnablesContinueAndDisablesGuest) {
  struct Case {
    const char* name;
    bool can_continue;
  };
  // A character outside the basic plane counts as two, as the name field counts.
  for (const Case c : {Case{"", false}, Case{"R", false}, Case{"Ro", true}, Case{"\xF0\x9F\x98\x80", true}}) {
    SCOPED_TRACE(c.name);
    Menu m;
    m.open();
    m.at("Menu/CreateProfile/Panel/NameField").get_component<ui::InputField>()->set_text(c.name);
    // Gives the panel time to react to the new text before its buttons are read.
    m.engine.frames(2);
    EXPECT_EQ(m.interactable("Menu/CreateProfile/Panel/Continue"), c.can_continue);
    EXPECT_EQ(m.interactable("Menu/CreateProfile/Panel/Continue/Arrow"), c.can_continue);
    // Guest is the exact opposite of Continue, so one of the two can always be pressed.
    EXPECT_EQ(m.interactable("Menu/CreateProfile/Panel/Guest"), !c.can_continue);
  }
}

TEST(MenuProfile, ContinuingOrPlayingAsGuestSavesTheProfileAndOpensTheMainScreen) {
  for (const bool guest : {false, true}) {
    SCOPED_TRACE(guest);
    Menu m;
    MenuController& menu = m.open();
    // The name is typed in the guest round as well, so playing as a guest must replace it and not
    // merely fill an empty field.
    m.at("Menu/CreateProfile/Panel/NameField").get_component<ui::InputField>()->set_text("Robin");
    m.engine.frame();
    menu.SelectAvatar(3);
    if (guest) {
      menu.PlayAsGuest();
    } else {
      menu.Continue_NameAndAvatar();
    }
    EXPECT_EQ(m.prefs().get_string("nameOfPlayer"), guest ? "Guest" : "Robin");
    EXPECT_EQ(m.prefs().get_int("SelectedAvatar"), 3);
    EXPECT_EQ(m.prefs().get_int("FirstTime"), 1);
    EXPECT_TRUE(m.shown("Menu/main_screen"));
    EXPECT_FALSE(m.shown("Menu/CreateProfile"));
    EXPECT_EQ(m.text("Menu/main_screen/TopBar/PlayerName"), guest ? "Guest" : "Robin");
  }
}

TEST(MenuSettings, TheSoundButtonStoresOffThenOnAndClicksOnlyWhenSwitchedOn) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  MenuController& menu = m.open();
  const int before = m.clicks();
  menu.Sound_BtnClicked();
  // The stored value is inverted: 1 is sound off, and 0, which a missing key also reads as, is
  // sound on.
  EXPECT_EQ(m.prefs().get_int("SFX"), 1);
  EXPECT_EQ(m.clicks(), before);
  // The sprite shows the current setting, not what the next press would do.
  EXPECT_EQ(menu.soundBtn->sprite, menu.soundOff);
  menu.Sound_BtnClicked();
  EXPECT_EQ(m.prefs().get_int("SFX"), 0);
  EXPECT_EQ(m.clicks(), before + 1);
  EXPECT_EQ(menu.soundBtn->sprite, menu.soundOn);
}

TEST(MenuRank, TwentyFivePointsARankUpToOneHundred) {
  struct Case {
    int xp, rank;
    float fill;
  };
  // The rank is xp / 25 in whole points plus 1, held at 100, and the fill is the remainder over
  // 25. So 24 gives rank 1 and 0.96, and 2475 is 99 × 25, rank 100. 3001 would be rank 121 but
  // stays at 100, while its fill still follows the remainder, 1/25 = 0.04.
  for (const Case c : {Case{0, 1, 0}, Case{24, 1, 0.96f}, Case{25, 2, 0}, Case{2475, 100, 0}, Case{3001, 100, 0.04f}}) {
    SCOPED_TRACE(c.xp);
    EXPECT_EQ(MenuController::rank_for(c.xp), c.rank);
    EXPECT_NEAR(MenuController::rank_fill_for(c.xp), c.fill, 1e-5);
  }
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  // 60 is two full ranks and 10 points over, hence rank 3 and a bar at 10/25 = 0.4.
  m.prefs().set_int("XP", 60);
  m.open();
  EXPECT_EQ(m.text("Menu/main_screen/TopBar/Rank"), "3");
  EXPECT_NEAR(m.at("Menu/main_screen/TopBar/RankBar/Fill").get_component<ui::Image>()->fill_amount, 0.4f, 1e-5);
}

TEST(MenuInventory, SellingThreeOfFiveAtFortyPaysAndReopensWithTheRest) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  m.prefs().set_int("Item2", 5);  // vases, 40 each
  MenuController& menu = m.open();
  // Every sum below rests on this price from the scene, so the test stops here if it has changed.
  // The same index 2 selects the price, the Item2 key and the grid cell.
  ASSERT_EQ(menu.priceOfItems.at(2), 40);
  menu.OnItemClicked(2);
  EXPECT_TRUE(m.shown("Menu/InventoryQuantity"));
  // The number chosen for sale comes first, then the number owned; the panel opens with all of
  // them chosen, hence 5 × 40 = 200 cash.
  EXPECT_EQ(m.text("Menu/InventoryQuantity/Panel/Quantity"), "5 / 5");
  EXPECT_EQ(m.text("Menu/InventoryQuantity/Panel/Cash"), "200");
  menu.Plus_BtnClicked();
  EXPECT_EQ(menu.ReduceQuantity, 5) << "never more than is owned";
  menu.Minu_BtnClicked();
  menu.Minu_BtnClicked();
  EXPECT_EQ(m.text("Menu/InventoryQuantity/Panel/Quantity"), "3 /5");
  EXPECT_EQ(m.text("Menu/InventoryQuantity/Panel/Cash"), "120");
  menu.sellBtnClicked();
  // Three sold at 40 each; the store held no cash before.
  EXPECT_EQ(m.prefs().get_int("Cash"), 120);
  // Experience also started from nothing, so all 54 points come from this sale.
  EXPECT_EQ(m.prefs().get_int("XP"), 54);
  EXPECT_EQ(m.prefs().get_int("Item2"), 2);
  // 5 − 3 leaves 2, and the panel starts again with everything left chosen.
  EXPECT_EQ(m.text("Menu/InventoryQuantity/Panel/Quantity"), "2 / 2");
  EXPECT_EQ(m.text("Menu/InventoryScreen/Panel/Grid/Item2/Count"), "x 2");
  // Two presses from 2: the first gives 1 and the second is held there.
  menu.Minu_BtnClicked();
  menu.Minu_BtnClicked();
  EXPECT_EQ(menu.ReduceQuantity, 1) << "never fewer than one";
}

TEST(MenuInventory, AKindWithNothingLeftCannotBeSold) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  MenuController& menu = m.open();
  // No Item7 key was stored, so the count reads as 0.
  menu.OnItemClicked(7);
  EXPECT_FALSE(m.interactable("Menu/InventoryQuantity/Panel/Sell"));
  EXPECT_EQ(m.text("Menu/InventoryQuantity/Panel/Quantity"), "0 / 0");
}

TEST(MenuNewGame, WithNoHouseRobbedItStartsAtOnceAndLoadsHouseOneAfterTheLoadingScreen) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  // A level left over with no house robbed, so the reset to 1 can be seen; the cash shows what a
  // new game keeps.
  m.prefs().set_int("CompletedLevel", 5);
  m.prefs().set_int("Cash", 300);
  MenuController& menu = m.open();
  menu.Show_NewGameConfirmationMenu();
  EXPECT_FALSE(m.shown("Menu/NewGameConfirmationMenu")) << "nothing to lose, nothing to confirm";
  EXPECT_TRUE(m.shown("Menu/Loading_screen"));
  EXPECT_EQ(m.prefs().get_int("CompletedLevel"), 1);
  EXPECT_EQ(m.prefs().get_int("RobbedHouses"), 0);
  EXPECT_EQ(m.prefs().get_int("Cash"), 300);
  // 3.9 s is still in the menu scene, index 0, and 4.1 s is in house one, index 1, which brackets
  // a loading time of 4 s.
  m.seconds(3.9);
  EXPECT_EQ(m.world().scene().build_index, 0);
  m.seconds(0.2);
  EXPECT_EQ(m.world().scene().build_index, 1);
}

TEST(MenuNewGame, AfterHousesRobbedItAsksFirst) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  m.prefs().set_int("RobbedHouses", 3);
  MenuController& menu = m.open();
  menu.Show_NewGameConfirmationMenu();
  EXPECT_TRUE(m.shown("Menu/NewGameConfirmationMenu"));
  // Asking changes nothing: the progress is still there while the confirmation is open.
  EXPECT_EQ(m.prefs().get_int("RobbedHouses"), 3);
}

TEST(MenuLevels, BackFromAHouseTheMenuOpensOnTheLevelsScreenWithoutTheButtonSound) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  m.prefs().set_int("LevelNumber", 3);
  // Set after the fixture has reset the statics and before open(), since the menu reads it as it
  // starts.
  MenuController::Calledfrom_LevelsNext = true;
  MenuController& menu = m.open();
  EXPECT_TRUE(m.shown("Menu/Levels_screen"));
  EXPECT_FALSE(m.shown("Menu/main_screen"));
  // Stricter than a click count: the source must hold no voice at all, not even its main one.
  EXPECT_TRUE(m.at("Menu/Clicks").get_component<AudioSource>()->voices().empty());
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    // With LevelNumber 3 the locks are off for indices 0 to 3 and on for 4 to 14.
    EXPECT_EQ(menu.Locked_Textures[static_cast<std::size_t>(i)]->object().active_self(), 3 < i);
  }
  menu.OnclickBackButton();
  // Going back clears the flag, so it no longer asks for the levels screen.
  EXPECT_FALSE(MenuController::Calledfrom_LevelsNext);
  EXPECT_TRUE(m.shown("Menu/main_screen"));
}

TEST(MenuLinks, EachLinkButtonOpensItsConfiguredAddressAndNothingElseOpens) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  MenuController& menu = m.open();
  auto* device = m.world().service<Device>();
  ASSERT_NE(device, nullptr);
  menu.OnclickRateUs();
  menu.OnclickSocial_networks(1);
  menu.OnclickSocial_networks(2);
  menu.OnclickSocial_networks(3);
  menu.OnclickSocial_networks(4);  // no such page: opens nothing
  menu.Show_Setting_screen();
  // These two go through the buttons' own click(), so the wiring stored in the scene is tested
  // too, not only the controller's methods.
  m.at("Menu/SettingScreen/Panel/Privacy").get_component<ui::Button>()->click();
  m.at("Menu/SettingScreen/Panel/MoreGames").get_component<ui::Button>()->click();
  const std::vector<std::string> expected = {"https://housebreak.example/rate", "https://housebreak.example/social",
                                             "https://housebreak.example/messages", "https://housebreak.example/photos",
                                             "https://housebreak.example/privacy", "https://housebreak.example/more-games"};
  // Compares the whole list in order, so an extra, missing or swapped address fails.
  EXPECT_EQ(device->opened_links(), expected);
}

TEST(MenuProcess, GameLaunchedIsSentOncePerProcessNotPerVisit) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  m.open();
  // The second visit runs in the same fixture with no reset of the statics between, so whatever
  // remembers the first launch must survive a scene load.
  m.open();
  EXPECT_EQ(m.events_named("Game Launched"), 1);
}

TEST(MenuToast, ASecondMessageWhileOneShowsIsDropped) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  MenuController& menu = m.open();
  // Both are started with no frame between them, so the first must already count as showing when
  // the second begins.
  menu.start_sequence(menu.notification_box_show_routine("Not enough cash"));
  menu.start_sequence(menu.notification_box_show_routine("Second"));
  EXPECT_EQ(m.text("Menu/Notification/Text"), "Not enough cash");
  m.seconds(1.6);
  EXPECT_FALSE(m.shown("Menu/Notification"));
  EXPECT_EQ(m.text("Menu/Notification/Text"), "");
}

TEST(MenuBoxReward, AddsExactlyOneItemOfOneKindAndReportsIt) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  MenuController& menu = m.open();
  menu.Asign_RandomReward();
  int total = 0;
  // The store began with no loot and missing keys read as 0, so the sum is what the reward added,
  // whichever kind the draw picked.
  for (int n = 0; n < 40; ++n) total += m.prefs().get_int("Item" + std::to_string(n));
  EXPECT_EQ(total, 1);
  EXPECT_EQ(m.events_named("DailyRewardClaimed"), 1);
}

TEST(MenuLoading, TheBarFillsWithGameTimeAndItsLabelNeverPassesOneHundred) {
  Menu m;
  m.prefs().set_int("FirstTime", 1);
  MenuController& menu = m.open();
  menu.gameGuide = nullptr;  // keep the loading screen up: no house behind it
  m.at("Menu/Loading_screen").set_active(true);
  m.seconds(4.0);
  const auto* bar = m.at("Menu/Loading_screen/Bar/Fill").get_component<LoadingImage>();
  // 92% after 4 s is 23% a second, so by 10 s the unclamped value would be 230%.
  EXPECT_NEAR(bar->percent(), 92, 1);
  // The label drops the fraction: 91.9 would read as 91%.
  EXPECT_EQ(m.text("Menu/Loading_screen/Percent"), std::to_string(static_cast<int>(bar->percent())) + "%");
  m.seconds(6.0);
  EXPECT_EQ(m.text("Menu/Loading_screen/Percent"), "100%") << "230% would tell the player nothing";
}

TEST(MenuSplash, ItHoldsTheMenuForTheClipThenRevealsIt_OrAtOnceFromAHouse) {
  {
    // The inner block destroys the first engine before the second fixture is built.
    Menu m;
    // Loaded by hand because open() would play the whole splash out and miss the moment before the
    // reveal.
    ASSERT_TRUE(m.world().service<SceneManager>()->load(0));
    m.engine.frame();
    // The menu is still hidden at 3.1 s and shown at 3.3 s, on either side of the reveal at 3.2 s.
    m.seconds(3.1);
    EXPECT_FALSE(m.shown("Menu"));
    m.seconds(0.2);
    EXPECT_TRUE(m.shown("Menu"));
    EXPECT_FALSE(m.shown("SplashCanvas/Splash"));
  }
  Menu m;
  splashScript::fromHome = true;
  ASSERT_TRUE(m.world().service<SceneManager>()->load(0));
  // Two frames instead of more than three seconds: coming from a house skips the clip.
  m.engine.frames(2);
  EXPECT_TRUE(m.shown("Menu"));
  // The fixture's destructor resets only MenuController's statics, so this flag is put back by
  // hand.
  splashScript::fromHome = false;
}

}  // namespace
}  // namespace hb::app
