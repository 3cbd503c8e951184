// The city level selection: a lock over every level past the stored unlocked one, the choice
// handed to the city scene through the statics, the advert overlay before the interstitial,
// and no way to start a locked level.
#include <gtest/gtest.h>

#include "city/city_mode_level_selection.h"
#include "city/register_city.h"
#include "platform/services/device.h"
#include "state/common_info.h"
#include "tests/house/outcomes/outcome_fixture.h"
#include "tests/platform/test_world.h"

namespace hb::test::city {
namespace {

struct SelectionPanel : TestWorld {
  Device& device = world.add_service<Device>(world);
  outcomes::RecordingAds* ads = &world.create_object("Ads").add_component<outcomes::RecordingAds>();
  Object* panel = nullptr;
  CityModeLevelSelection* selection = nullptr;

  // The order in here matters. The store is written and the panel switched off before the
  // component is added, and the panel is switched on only when the locks and the overlay are in
  // place, so its opening code finds them all. The two statics outlive a test and are reset, or an
  // earlier choice would show up in the next one.
  explicit SelectionPanel(int unlocked) {
    prefs.set_int("CityModeLevelsUnlocked", unlocked);
    CityModeLevelSelection::cityLevelNum = 0;
    CommonInfo::LEVEL_LOAD = 0;
    panel = &world.create_object("CityLevels");
    panel->set_active(false);
    selection = &panel->add_component<CityModeLevelSelection>();
    for (int i = 0; i < 10; ++i) selection->locks.push_back(&world.create_object("Lock" + std::to_string(i), panel));
    selection->loadingAdPanel = &world.create_object("LoadingAd", panel);
    selection->loadingAdPanel->set_active(false);
    panel->set_active(true);
  }
  std::string locked() const {
    std::string out;
    for (const Ref<Object>& lock : selection->locks) out += lock->active_self() ? 'L' : '.';
    return out;
  }
};

TEST(CitySelection, LocksEveryLevelPastTheUnlockedOne) {
  struct Case {
    int unlocked;
    const char* locks;
  };
  // The stored number is the highest open index, not a count: 4 opens levels 0 to 4, which gives
  // five dots. A stored 10 is past the last index and simply leaves everything open.
  const Case cases[] = {{0, ".LLLLLLLLL"}, {1, "..LLLLLLLL"}, {4, ".....LLLLL"}, {9, ".........."}, {10, ".........."}};
  for (const Case& c : cases) {
    SelectionPanel s(c.unlocked);
    EXPECT_EQ(s.locked(), c.locks) << "unlocked " << c.unlocked;
  }
}

TEST(CitySelection, TheLocksFollowTheStoreEachTimeThePanelOpens) {
  SelectionPanel s(0);
  s.prefs.set_int("CityModeLevelsUnlocked", 2);
  s.panel->set_active(false);
  s.panel->set_active(true);
  EXPECT_EQ(s.locked(), "...LLLLLLL");
}

TEST(CitySelection, ChoosingAnOpenLevelSetsBothStaticsAndCoversTheAdvert) {
  SelectionPanel s(5);
  s.selection->LoadLevel(4);
  EXPECT_EQ(CityModeLevelSelection::cityLevelNum, 4);
  EXPECT_EQ(CommonInfo::LEVEL_LOAD, 4);
  EXPECT_TRUE(s.selection->loadingAdPanel->active_self());
  EXPECT_EQ(s.ads->interstitials, 0);
  // Nine frames of 0.125 make 1.125 seconds, enough for the overlay's wait to end and the
  // interstitial to follow. Right after LoadLevel the advert count must still be 0.
  s.frames(9, 0.125f);
  EXPECT_FALSE(s.selection->loadingAdPanel->active_self()) << "the overlay goes before the advert";
  EXPECT_EQ(s.ads->interstitials, 1);
}

TEST(CitySelection, WithoutAdvertsNothingIsShownButTheChoiceStands) {
  SelectionPanel s(5);
  s.ads->ready = false;
  s.selection->LoadLevel(2);
  EXPECT_FALSE(s.selection->loadingAdPanel->active_self());
  // Twenty frames make 2.5 seconds, more than twice the time in which the test above gets its
  // advert, so a late one would be counted.
  s.frames(20, 0.125f);
  EXPECT_EQ(s.ads->interstitials, 0);
  EXPECT_EQ(CityModeLevelSelection::cityLevelNum, 2);
}

TEST(CitySelection, ALockedLevelCannotBeStartedByAnyInput) {
  // With 2 unlocked, 3 is the first locked level and 9 the last one, while 10 and -1 lie outside
  // the ten levels. A refusal leaves both statics at the 0 the panel's constructor gave them.
  for (const int level : {3, 9, 10, -1}) {
    SelectionPanel s(2);
    s.selection->LoadLevel(level);
    EXPECT_EQ(CityModeLevelSelection::cityLevelNum, 0) << "level " << level;
    EXPECT_EQ(CommonInfo::LEVEL_LOAD, 0) << "level " << level;
    EXPECT_FALSE(s.selection->loadingAdPanel->active_self());
  }
}

}  // namespace
}  // namespace hb::test::city
