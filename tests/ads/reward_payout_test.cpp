// The payout rule of an earned rewarded video, in a house (the level timer and the loot
// controller of the outcome fixture) and in a menu built of the components the rule reads.
#include <gtest/gtest.h>

#include "ads/reward_payout.h"
#include "menu/menu_controller.h"
#include "platform/services/prefs.h"
#include "state/keys.h"
#include "tests/house/outcomes/outcome_fixture.h"

namespace hb {
namespace {

using test::outcomes::OutcomeHouse;

// The menu's video-reward screen as the rule sees it: counts what it is asked to pay.
class CountingVideoReward : public Component, public ads::VideoRewardPayer {
 public:
  int cards = 0;
  int energy_bars = 0;
  void created() override { ads::set_video_reward(*this, *this); }
  void Get_Reward() override { ++cards; }
  void Reward_4() override { ++energy_bars; }
};

class FakeHouseSelection : public ads::RewardedEnergyOffer {};

struct Menu : test::TestWorld {
  MenuController& menu = world.create_object("MenuController").add_component<MenuController>();
  CountingVideoReward& videos = world.create_object("VideoReward").add_component<CountingVideoReward>();
  FakeHouseSelection& selection = world.create_object("HouseSelection").add_component<FakeHouseSelection>();
  Object& energy_button = world.create_object("GiveEnergyButton");
  Menu() { selection.giveEnergyButton = &energy_button; }
  int coins() { return prefs.get_int(keys::kCoins); }
};

// ---------------------------------------------------------------- the menu

struct MenuCase {
  bool video_coins;
  bool rewarded_energy;
  bool selection_energy;
  int coins;  // expected after one earned video
  int cards;
  int bars;
  bool coins_flag_after;
  bool energy_flag_after;
  bool selection_flag_after;
};

class MenuPayout : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuPayout, OneEarnedVideoPaysTheFirstRaisedFlagOnly) {
  const MenuCase c = GetParam();
  Menu m;
  m.prefs.set_int(keys::kCoins, 10);
  m.menu.Video_Coins = c.video_coins;
  m.menu.Give_Rewarded_Energy = c.rewarded_energy;
  m.selection.giveRewardedEnergy = c.selection_energy;

  ads::grant_rewards(m.world);

  EXPECT_EQ(m.coins(), c.coins);
  EXPECT_EQ(m.videos.cards, c.cards);
  EXPECT_EQ(m.videos.energy_bars, c.bars);
  EXPECT_EQ(m.menu.Video_Coins, c.coins_flag_after);
  EXPECT_EQ(m.menu.Give_Rewarded_Energy, c.energy_flag_after);
  EXPECT_EQ(m.selection.giveRewardedEnergy, c.selection_flag_after);
  EXPECT_EQ(m.energy_button.active_self(), !(c.bars > 0));
}

INSTANTIATE_TEST_SUITE_P(Flags, MenuPayout,
                         ::testing::Values(
                             // coins alone; coins win over the reward card and over the selection
                             MenuCase{true, false, false, 15, 0, 0, false, false, false},
                             MenuCase{true, true, false, 15, 0, 0, false, true, false},
                             MenuCase{true, true, true, 15, 0, 0, false, true, true},
                             // the reward card before the selection's bar
                             MenuCase{false, true, true, 10, 1, 0, false, false, true},
                             // the selection's bar hides its button
                             MenuCase{false, false, true, 10, 0, 1, false, false, false},
                             // nothing raised: nothing paid
                             MenuCase{false, false, false, 10, 0, 0, false, false, false}));

TEST(MenuPayoutVariant, RewardCollectPaysTheSameMenuCasesInTheSameOrder) {
  Menu m;
  m.menu.Video_Coins = true;
  m.menu.Give_Rewarded_Energy = true;
  ads::reward_collect(m.world);
  EXPECT_EQ(m.coins(), 5);
  EXPECT_TRUE(m.menu.Give_Rewarded_Energy);
  ads::reward_collect(m.world);
  EXPECT_EQ(m.videos.cards, 1);
  EXPECT_FALSE(m.menu.Give_Rewarded_Energy);
}

TEST(MenuPayoutVariant, WithoutAVideoRewardScreenTheCardIsNotPaidAndTheFlagStillClears) {
  test::TestWorld tw;
  auto& menu = tw.world.create_object("MenuController").add_component<MenuController>();
  menu.Give_Rewarded_Energy = true;
  ads::grant_rewards(tw.world);  // must not crash
  EXPECT_FALSE(menu.Give_Rewarded_Energy);
}

// ---------------------------------------------------------------- a house

class HousePayout : public ::testing::Test {
 protected:
  OutcomeHouse house;
  void SetUp() override {
    house.begin_play();
    house.loot->collectedCash = 300;
    house.prefs.set_int(keys::kCash, 300);
    house.timer->Timer = 3;
  }
};

TEST_F(HousePayout, WhileTheTimerIsActiveTheVideoBuysTimeEvenOnTheCompletedScreen) {
  house.loot->gameplay_rewarded_ad = true;
  TimeManager::extraTime = true;
  ads::grant_rewards(house.world);
  EXPECT_FLOAT_EQ(house.timer->Timer, 40);
  EXPECT_FALSE(TimeManager::extraTime);
  EXPECT_TRUE(house.loot->gameplay_rewarded_ad) << "the double-up request waits for a later video";
  EXPECT_EQ(house.prefs.get_int(keys::kCash), 300);
}

TEST_F(HousePayout, WithTheTimerHiddenTheRaisedDoubleUpDoublesTheTake) {
  house.timer->object().set_active(false);
  ads::grant_rewards(house.world);
  EXPECT_EQ(house.prefs.get_int(keys::kCash), 300) << "no request raised: nothing paid";

  house.loot->gameplay_rewarded_ad = true;
  ads::grant_rewards(house.world);
  EXPECT_EQ(house.prefs.get_int(keys::kCash), 600);
  EXPECT_EQ(house.loot->collectedCash, 600);
  EXPECT_FLOAT_EQ(house.timer->Timer, 3);
}

// The variant tests the extra-time flag, not the timer: with the timer active but no
// extra-time request, it doubles the take where GrantRewards would buy time.
TEST_F(HousePayout, RewardCollectFollowsTheExtraTimeFlagInsteadOfTheTimer) {
  house.loot->gameplay_rewarded_ad = true;
  ads::reward_collect(house.world);
  EXPECT_EQ(house.prefs.get_int(keys::kCash), 600);
  EXPECT_FLOAT_EQ(house.timer->Timer, 3);

  TimeManager::extraTime = true;
  house.timer->object().set_active(false);  // the scene's timer is still the one paid
  ads::reward_collect(house.world);
  EXPECT_FALSE(TimeManager::extraTime);
  EXPECT_FLOAT_EQ(house.timer->Timer, 40);
  EXPECT_EQ(house.prefs.get_int(keys::kCash), 600);
}

}  // namespace
}  // namespace hb
