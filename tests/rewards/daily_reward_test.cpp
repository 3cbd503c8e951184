// The daily reward clock, its hourly copy and the day card on the shipped menu scene, on the
// settable clock: the first offer and its attention animation, the claim and its countdown,
// the period moving on (while the menu is open and after an absence), the offer coming back
// after each period, and stored starts that cannot be read back or lie in the future.
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "rewards/daily_reward_energy_bars.h"
#include "rewards/daily_reward_script.h"
#include "rewards/daily_reward_ui.h"
#include "rewards/reward_clock.h"
#include "tests/menu/menu_fixture.h"

namespace hb {
namespace {

using test::kSplash;
using test::MenuScene;

const std::string kButton = "Menu/main_screen/DailyButton";
const std::string kClock = "Menu/main_screen/DailyButton/Clock";
const std::string kHourly = "Menu/Rewarded_Videos/Panel/Hourly";
constexpr double kHour = 3600;

DailyRewardScript& daily(MenuScene& m) { return m.get<DailyRewardScript>("Menu/DailyReward"); }
DailyRewardEnergyBars& hourly(MenuScene& m) { return m.get<DailyRewardEnergyBars>("Menu/HourlyCheckIn"); }

std::string stored_now(MenuScene& m, double seconds_from_now = 0) {
  LocalMoment t = m.clock().now();
  t.utc_ticks += static_cast<std::int64_t>(seconds_from_now * static_cast<double>(kTicksPerSecond));
  return reward_clock::write(m.world(), t);
}

// The stored start reads back in the device's culture as a moment at most that many seconds
// before now (and not after it).
bool reads_back_within(MenuScene& m, const char* key, double seconds) {
  const auto read = moments::read_culture(m.prefs().get_string(key), Culture::from_environment(),
                                          m.clock().now().offset_minutes);
  if (!read) return false;
  const std::int64_t behind = m.clock().now().utc_ticks - read->utc_ticks;
  return behind >= 0 && behind <= static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond));
}

// Leaves the menu for some hours and opens it again.
void away(MenuScene& m, double seconds) {
  m.clock().advance_seconds(seconds);
  m.open();
}

TEST(DailyReward, AFreshInstallInvitesAndPlaysTheAttentionAnimationOncePerVisit) {
  MenuScene m;
  m.returning_player();
  m.open();
  EXPECT_EQ(m.text(kClock), "Claim Now");
  EXPECT_TRUE(m.interactable(kButton));
  EXPECT_EQ(m.get<Animator>(kButton).current_state_name(), "Daily Reward Btn Animation");
  EXPECT_TRUE(reads_back_within(m, "LastEnergyFillTime_RewardVideo1", kSplash + 1)) << "the first start is stored";
  // Played once: a later frame does not start it again.
  m.get<Animator>(kButton).play("Still");
  m.seconds(1);
  EXPECT_EQ(m.get<Animator>(kButton).current_state_name(), "Still");
  EXPECT_TRUE(daily(m).reward_btn_animation_played);
  // Nothing counts before the first claim, however long the wait.
  m.clock().advance_seconds(30 * kHour);
  m.seconds(1);
  EXPECT_EQ(m.text(kClock), "Claim Now");
  EXPECT_EQ(m.prefs().get_int("FirstTimeRewardGiven"), 0);
}

TEST(DailyReward, PressingTheButtonOpensTheBoxAndCountsDownTheRestOfTheFirstPeriod) {
  MenuScene m;
  m.returning_player();
  m.open();
  away(m, 10 * kHour);
  const int clicks = m.one_shots("Menu/Clicks");
  m.get<ui::Button>(kButton).click();
  EXPECT_TRUE(m.shown("Menu/BoxReward"));
  EXPECT_GT(m.one_shots("Menu/Clicks"), clicks);
  EXPECT_EQ(m.prefs().get_int("FirstTimeRewardGiven"), 1);
  EXPECT_EQ(m.prefs().get_int("Claimed"), 1);
  m.engine.frame();
  // 10 hours and the splash into the first period.
  EXPECT_EQ(m.text(kClock).substr(0, 6), "13:59:");
  EXPECT_FALSE(m.interactable(kButton));
  EXPECT_EQ(m.prefs().get_int("Claimed"), 0);
  // A second claim while counting is refused.
  daily(m).Start_Timer();
  EXPECT_EQ(m.prefs().get_int("Claimed"), 0);
  EXPECT_EQ(m.text("Menu/BoxReward/Panel/Days/Day1/Day"), "Day 1");
}

TEST(DailyReward, ThePeriodEndResetsTheVideoSetAndTheOfferComesBackWhileTheMenuIsOpen) {
  MenuScene m;
  m.returning_player();
  m.open();
  daily(m).Start_Timer();
  m.seconds(1);
  m.prefs().set_int("Active_Reward", 3);
  m.clock().advance_seconds(24 * kHour - 10);
  m.seconds(1);
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 3) << "the period has not ended yet";
  EXPECT_FALSE(m.interactable(kButton));
  m.seconds(12);
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 0);
  EXPECT_EQ(m.prefs().get_int("StartDailyTimer"), 1) << "a period of 24 must offer the reward again";
  EXPECT_EQ(m.text(kClock), "Claim Now");
  EXPECT_TRUE(m.interactable(kButton));
  // The next claim counts the fresh period, which began at its end, not at the claim.
  m.seconds(5);
  m.get<ui::Button>(kButton).click();
  m.engine.frame();
  EXPECT_EQ(m.text(kClock).substr(0, 6), "23:59:");
  EXPECT_EQ(m.prefs().get_int("StartDailyTimer"), 0);
}

TEST(DailyReward, AfterAThirtyHourAbsenceThePeriodStartsAtTheReturnAndOffersAgain) {
  MenuScene m;
  m.returning_player();
  m.open();
  daily(m).Start_Timer();
  m.seconds(1);
  m.prefs().set_int("Active_Reward", 5);
  away(m, 30 * kHour);
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 0);
  EXPECT_TRUE(reads_back_within(m, "LastEnergyFillTime_RewardVideo1", kSplash + 1));
  EXPECT_EQ(m.text(kClock), "Claim Now");
}

TEST(DailyReward, AGameStartedThirtyHoursAfterThePeriodBeganResetsItAndOffersTheReward) {
  MenuScene m;
  m.returning_player();
  m.prefs().set_int("FirstTimeRewardGiven", 1);
  m.prefs().set_int("Active_Reward", 4);
  m.prefs().set_string("LastEnergyFillTime_RewardVideo1", stored_now(m, -30 * kHour));
  m.open();
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 0);
  EXPECT_TRUE(reads_back_within(m, "LastEnergyFillTime_RewardVideo1", kSplash + 1));
  EXPECT_EQ(m.text(kClock), "Claim Now");
  EXPECT_TRUE(m.interactable(kButton));
}

// Texts a changed region, another culture or a clock set back can leave.
struct StoredStart {
  const char* what;
  std::string (*text)(MenuScene&);
};

const StoredStart kBadStarts[] = {
    {"garbage", [](MenuScene&) { return std::string("not a date"); }},
    {"another culture's text", [](MenuScene&) { return std::string("18.12.2025 02:17:09"); }},
    {"three days in the future", [](MenuScene& m) { return stored_now(m, 72 * kHour); }},
    {"a year in the future", [](MenuScene& m) { return stored_now(m, 365 * 24 * kHour); }},
};

TEST(DailyReward, AStartThatCannotBeReadOrLiesAheadLocksTheRewardForOnePeriodAtMost) {
  for (const StoredStart& c : kBadStarts) {
    MenuScene m;
    m.returning_player();
    m.prefs().set_int("FirstTimeRewardGiven", 1);
    m.prefs().set_string("LastEnergyFillTime_RewardVideo1", c.text(m));
    m.open();
    EXPECT_EQ(m.text(kClock).substr(0, 6), "23:59:") << c.what;
    EXPECT_TRUE(reads_back_within(m, "LastEnergyFillTime_RewardVideo1", kSplash + 1)) << c.what;
    m.clock().advance_seconds(24 * kHour + 5);
    m.seconds(1);
    EXPECT_EQ(m.text(kClock), "Claim Now") << c.what << ": the offer must be back after one period";
  }
}

TEST(DailyReward, TheClockSetBackDuringAVisitRestartsThePeriodRatherThanLengthenIt) {
  MenuScene m;
  m.returning_player();
  m.open();
  daily(m).Start_Timer();
  m.seconds(1);
  m.clock().advance_seconds(-5 * kHour);
  m.seconds(1);
  EXPECT_EQ(m.text(kClock).substr(0, 6), "23:59:");
}

TEST(DailyRewardEnergyBars, TheHourlyCopyOffersAgainAnHourAfterEachPeriodStartOnItsOwnKeys) {
  MenuScene m;
  m.returning_player();
  m.open();
  EXPECT_EQ(m.text(kHourly), "Claim Now");
  m.get<ui::Button>("Menu/main_screen/RewardsButton").click();
  EXPECT_EQ(m.prefs().get_int("FirstTimeRewardGiven2"), 1);
  EXPECT_EQ(m.prefs().get_int("FirstTimeRewardGiven"), 0) << "the daily reward is not claimed by it";
  m.engine.frame();
  EXPECT_EQ(m.text(kHourly).substr(0, 3), "0:5");
  m.prefs().set_int("Active_Reward", 2);
  m.clock().advance_seconds(kHour);
  m.seconds(1);
  EXPECT_EQ(m.text(kHourly), "Claim Now");
  EXPECT_EQ(m.prefs().get_int("Active_Reward2"), 0);
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 2) << "its reset touches a key nothing reads";
  // Always claimable: it has no button of its own to gate it.
  hourly(m).Start_Timer();
  m.engine.frame();
  EXPECT_EQ(m.text(kHourly).substr(0, 3), "0:5");
}

TEST(DailyRewardUI, RefreshWritesTheDayAndAmountAndClaimedColourWins) {
  struct Case {
    bool available, claimed;
    Color expected;
  };
  const Color base{0.1f, 0.1f, 0.1f, 1}, avail{0, 1, 0, 1}, done{0.5f, 0.5f, 0.5f, 1};
  const Case cases[] = {{false, false, base}, {true, false, avail}, {false, true, done}, {true, true, done}};
  for (const Case& c : cases) {
    MenuScene m;
    m.returning_player();
    m.open();
    auto& card = m.get<DailyRewardUI>("Menu/BoxReward/Panel/Days/Day3");
    card.imgBackground->color = base;
    card.day = 12;
    card.reward = 250;
    card.isAvailable = c.available;
    card.isClaimed = c.claimed;
    card.availableColor = avail;
    card.claimedColor = done;
    card.Refresh();
    EXPECT_EQ(card.txtDay->text, "Day 12");
    EXPECT_EQ(card.txtReward->text, "250");
    EXPECT_EQ(card.imgBackground->color, c.expected) << c.available << c.claimed;
  }
}

}  // namespace
}  // namespace hb
