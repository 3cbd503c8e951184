// The five video rewards on the shipped menu scene: the cards as painted for each current
// card, each payment and its design event paid once through the rewarded-video payout, the
// house selection's energy video moving the card on, the refusals, the cool-down after the
// fifth and its clock across restarts, stored starts that cannot be read or lie ahead, and
// the timed markers.
#include <gtest/gtest.h>

#include "ads/reward_payout.h"
#include "platform/services/device.h"
#include "rewards/reward_clock.h"
#include "rewards/video_reward.h"
#include "tests/menu/menu_fixture.h"

namespace hb {
namespace {

using test::kSplash;
using test::MenuScene;

const std::string kCards = "Menu/Rewarded_Videos/Panel/Cards/Card";
const std::string kTimer = "Menu/Rewarded_Videos/Panel/Timer";
const std::string kToast = "Menu/Notification/Text";
constexpr double kHour = 3600;

VideoReward& videos(MenuScene& m) { return m.get<VideoReward>("Menu/VideoRewards"); }
// Builds the path of a card's part: card(0, "Face/Status") gives
// Menu/Rewarded_Videos/Panel/Cards/Card0/Face/Status.
std::string card(int i, const std::string& part) { return kCards + std::to_string(i) + "/" + part; }

// This and status() return the bare sprite pointer, so tests check that a card shows the very
// sprite VideoReward holds, not one that merely looks the same.
const ui::Sprite* picture(MenuScene& m, int i) { return m.get<ui::Image>(card(i, "Face/Picture")).sprite.get(); }
const ui::Sprite* status(MenuScene& m, int i) { return m.get<ui::Image>(card(i, "Face/Status")).sprite.get(); }

// Opens the menu with the video screen showing. Stored values that should affect the opening have
// to be set before this call.
MenuController& opened(MenuScene& m) {
  m.returning_player();
  MenuController& menu = m.open();
  menu.Show_Reward_VideoScreen();
  return menu;
}

// A watched video as the advert controller reports it: the flag the card's request raises,
// then the payout. (The request itself is the bots' part: they finish the advert.)
void watch(MenuScene& m) {
  // The flag has to be up before the payout runs, since the payout pays on it and clears it. The
  // controller instance exists once the menu is open, so opened() comes first.
  MenuController::instance->Give_Rewarded_Energy = true;
  ads::grant_rewards(m.world());
}

TEST(VideoRewardCards, AFreshInstallHasTheFirstCardCurrentTheRestLockedAndNoClock) {
  MenuScene m;
  opened(m);
  VideoReward& v = videos(m);
  EXPECT_EQ(m.text(card(0, "Amount/Label")), "500");
  EXPECT_EQ(m.text(card(1, "Amount/Label")), "50");
  EXPECT_EQ(m.text(card(2, "Amount/Label")), "1000");
  EXPECT_EQ(m.text(card(3, "Amount/Label")), "1 Energy Bar");
  EXPECT_TRUE(m.shown(card(0, "Face/Status")));
  EXPECT_EQ(status(m, 0), v.active.get());
  EXPECT_TRUE(m.shown(card(0, "Face/Highlight")));
  // The current card already wears its claimed picture, although its video has not been watched.
  // What sets it apart from a taken card is the status sprite and the highlight.
  EXPECT_EQ(picture(m, 0), v.claimed[0].get());
  // Again and Watch are opposites: the current card accepts Watch, a taken card accepts Again.
  EXPECT_FALSE(m.interactable(card(0, "Again")));
  EXPECT_TRUE(m.interactable(card(0, "Watch")));
  for (int i = 1; i < 5; ++i) {
    EXPECT_FALSE(m.shown(card(i, "Face/Status"))) << i;
    EXPECT_EQ(picture(m, i), v.notClaimed[static_cast<std::size_t>(i)].get()) << i;
    EXPECT_FALSE(m.interactable(card(i, "Watch"))) << i;
    EXPECT_FALSE(m.interactable(card(i, "Amount"))) << i;
  }
  EXPECT_FALSE(m.shown(kTimer));
  EXPECT_TRUE(m.shown("Menu/Rewarded_Videos/Panel/Hint"));
  // This value is 1 while videos can be watched and 0 during the cool-down after the fifth.
  EXPECT_EQ(m.prefs().get_int("EnergyBars_Reward_Video"), 1);
}

TEST(VideoRewardCards, TakenCardsShowTheTickAndTheCurrentOneItsOwnPicture) {
  MenuScene m;
  // Active_Reward is the zero-based index of the current card, so 2 means that cards 0 and 1 are
  // taken and card 2 is next.
  m.prefs().set_int("Active_Reward", 2);
  opened(m);
  VideoReward& v = videos(m);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(status(m, i), v.tick.get()) << i;
    EXPECT_FALSE(m.shown(card(i, "Face/Highlight"))) << i;
    EXPECT_EQ(picture(m, i), v.claimed[static_cast<std::size_t>(i)].get()) << i;
    EXPECT_TRUE(m.interactable(card(i, "Again"))) << i;
  }
  EXPECT_EQ(status(m, 2), v.active.get());
  EXPECT_TRUE(m.shown(card(2, "Face/Highlight")));
  EXPECT_FALSE(m.shown(card(3, "Face/Status")));
}

// Each card's payment, its event, and the card that becomes current.
struct Payment {
  // One row per card from 0 to 3, with the amounts as differences. The fifth card opens a box and
  // has its own test.
  int card;
  const char* event;
  int cash, xp, energy;  // changes
};

TEST(VideoRewardPayments, EachVideoPaysItsCardOnceAndMovesOn) {
  const Payment table[] = {
      {0, "FreeVideoReward_1", 500, 0, 0},
      {1, "FreeVideoReward_2", 0, 50, 0},
      {2, "FreeVideoReward_3", 1000, 0, 0},
      {3, "FreeVideoReward_4", 0, 0, 1},
  };
  for (const Payment& p : table) {
    MenuScene m;
    m.prefs().set_int("Active_Reward", p.card);
    opened(m);
    // Balances are read after opening and compared as differences, because opening can change them
    // itself: the first-run fill has already raised the energy to 5.
    const int cash = m.prefs().get_int("Cash"), xp = m.prefs().get_int("XP"), energy = m.prefs().get_int("CurrentEnergy");
    watch(m);
    EXPECT_EQ(m.prefs().get_int("Cash") - cash, p.cash) << p.event;
    EXPECT_EQ(m.prefs().get_int("XP") - xp, p.xp) << p.event;
    EXPECT_EQ(m.prefs().get_int("CurrentEnergy") - energy, p.energy) << p.event;
    EXPECT_EQ(m.events_named(p.event), 1) << p.event;
    EXPECT_EQ(m.prefs().get_int("Active_Reward"), p.card + 1) << p.event;
    EXPECT_EQ(videos(m).activeRewardN0, p.card + 1) << p.event;
    EXPECT_EQ(status(m, p.card), videos(m).tick.get()) << p.event;
    // A second report of the same video pays nothing: the request's flag went with the payment.
    ads::grant_rewards(m.world());
    EXPECT_EQ(m.prefs().get_int("Active_Reward"), p.card + 1) << p.event;
    EXPECT_EQ(m.events_named(p.event), 1) << p.event;
  }
}

TEST(VideoRewardPayments, TheFourthVideoWithAFullMeterRaisesEnergyToSix) {
  MenuScene m;
  m.prefs().set_int("Active_Reward", 3);
  opened(m);
  ASSERT_EQ(m.prefs().get_int("CurrentEnergy"), 5);
  watch(m);
  // The payment is not held to the five bars of the meter, so a full one goes from 5 to 6.
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 6);
}

TEST(VideoRewardPayments, TheHouseSelectionsEnergyVideoPaysABarAndMovesTheCardOnWithoutTheEvent) {
  MenuScene m;
  opened(m).Show_A_Screen_OnAnother("HouseSelection");
  // This payment hangs on a flag of the offer in the house selection, not on the menu
  // controller's. Both are settled by the same grant_rewards call.
  auto* offer = m.world().find_first<ads::RewardedEnergyOffer>();
  ASSERT_NE(offer, nullptr);
  offer->giveRewardedEnergy = true;
  ads::grant_rewards(m.world());
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 6);
  // The card moves from 0 to 1 although card 0's cash was not what got paid: the bar counts as the
  // current video.
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 1);
  EXPECT_EQ(m.events_named("FreeVideoReward_4"), 0);
}

TEST(VideoRewardPayments, TheFifthOpensTheBoxAndStartsATwentyFourHourCoolDown) {
  MenuScene m;
  m.prefs().set_int("Active_Reward", 4);
  opened(m);
  watch(m);
  EXPECT_EQ(m.events_named("FreeVideoReward_5"), 1);
  EXPECT_TRUE(m.shown("Menu/BoxReward"));
  EXPECT_FALSE(m.shown("Menu/Rewarded_Videos"));
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 5);
  EXPECT_EQ(m.prefs().get_int("EnergyBars_Reward_Video"), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(status(m, i), videos(m).tick.get()) << i;
  // The countdown text is checked after a frame has run. By then slightly less than 24 hours
  // remain, hence 23:59:59.
  m.engine.frame();
  EXPECT_EQ(m.text(kTimer), "23:59:59");
  // The timer's own flag is checked here, because the video panel around it is hidden behind the
  // box and shown() would be false.
  EXPECT_TRUE(m.at(kTimer).active_self());
  // Nothing more is paid while it cools down.
  watch(m);
  // Active_Reward stays at 5, one past the last card, for the whole cool-down. A further report
  // neither pays nor moves it.
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 5);
  m.seconds(2);
  EXPECT_EQ(m.text(kTimer), "23:59:57");
  // Moving the clock runs no frames. The second that follows lets the component notice that the
  // period is over and return to card 0.
  m.clock().advance_seconds(24 * kHour);
  m.seconds(1);
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 0);
  EXPECT_EQ(m.prefs().get_int("EnergyBars_Reward_Video"), 1);
  EXPECT_FALSE(m.at(kTimer).active_self());
  EXPECT_EQ(status(m, 0), videos(m).active.get());
}

TEST(VideoRewardCoolDown, ItContinuesAcrossARestartFromTheStoredStart) {
  MenuScene m;
  m.prefs().set_int("Active_Reward", 5);
  m.prefs().set_int("EnergyBars_Reward_Video", 0);
  LocalMoment start = m.clock().now();
  // Ten of the 24 hours are used up, so 14 remain, less the time it takes to open the menu.
  start.utc_ticks -= static_cast<std::int64_t>(10 * kHour) * kTicksPerSecond;
  m.prefs().set_string("LastEnergyFillTime_RewardVideo", reward_clock::write(m.world(), start));
  opened(m);
  // The label is switched on by the test, so what follows checks the remaining time and not
  // whether opening shows the label.
  m.at(kTimer).set_active(true);
  m.engine.frame();
  // The seconds are left out of the comparison because they depend on how long the opening took.
  EXPECT_EQ(m.text(kTimer).substr(0, 6), "13:59:");
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 5);
}

TEST(VideoRewardCoolDown, AStartThatCannotBeReadOrLiesAheadCoolsDownOnePeriodAtMost) {
  const char* texts[] = {"not a date", "18.12.2025 02:17:09", "future"};
  for (const char* text : texts) {
    MenuScene m;
    m.prefs().set_int("Active_Reward", 5);
    m.prefs().set_int("EnergyBars_Reward_Video", 0);
    std::string stored = text;
    // "future" is a marker, not a stored text: it is replaced by a well-formed start 300 days
    // ahead. The other two are stored as they are.
    if (stored == "future") {
      LocalMoment ahead = m.clock().now();
      ahead.utc_ticks += static_cast<std::int64_t>(300 * 24 * kHour) * kTicksPerSecond;
      stored = reward_clock::write(m.world(), ahead);
    }
    m.prefs().set_string("LastEnergyFillTime_RewardVideo", stored);
    opened(m);
    // One period and a few seconds after opening, the cards must be back in all three cases. Taken
    // literally, the start 300 days ahead would keep them locked for 301 days.
    m.clock().advance_seconds(24 * kHour + 5);
    m.seconds(1);
    EXPECT_EQ(m.prefs().get_int("Active_Reward"), 0) << "'" << text << "'";
    EXPECT_EQ(m.prefs().get_int("EnergyBars_Reward_Video"), 1) << "'" << text << "'";
  }
}

TEST(VideoRewardCoolDown, TheStartUpCheckOnlyLimitsAValueAboveFull) {
  MenuScene m;
  // 4 is above the full value of 1, and the check on opening brings it down to 1.
  m.prefs().set_int("EnergyBars_Reward_Video", 4);
  LocalMoment start = m.clock().now();
  start.utc_ticks -= static_cast<std::int64_t>(9 * kHour) * kTicksPerSecond;
  m.prefs().set_string("LastEnergyFillTime_RewardVideo", reward_clock::write(m.world(), start));
  opened(m);
  EXPECT_EQ(m.prefs().get_int("EnergyBars_Reward_Video"), 1);
}

TEST(VideoRewardRequests, AnotherCardExplainsWhyAndRequestsNoVideo) {
  struct Case {
    int current, pressed;
    const char* message;
  };
  // The message depends on the side of the current card: pressing 2 while 0 is current is too
  // early, pressing 1 while 3 is current is too late.
  const Case cases[] = {{0, 2, "Reward Not Ready!"}, {3, 1, "Reward Already Given!"}};
  for (const Case& c : cases) {
    MenuScene m;
    m.prefs().set_int("Active_Reward", c.current);
    MenuController& menu = opened(m);
    m.get<ui::Button>(kCards + std::to_string(c.pressed)).click();
    EXPECT_EQ(m.text(kToast), c.message);
    // With the flag still down, a payout run after this press would have nothing to pay.
    EXPECT_FALSE(menu.Give_Rewarded_Energy);
    EXPECT_FALSE(m.shown("Menu/NoInternet"));
  }
}

TEST(VideoRewardRequests, OfflineTheCurrentCardShowsTheNoInternetPanelAndPaysNothing) {
  MenuScene m;
  MenuController& menu = opened(m);
  // The network goes away after the menu has opened, so the press itself has to find out.
  m.world().service<Device>()->set_network_reachable(false);
  m.get<ui::Button>(kCards + "0").click();
  EXPECT_TRUE(m.shown("Menu/NoInternet"));
  EXPECT_TRUE(menu.Give_Rewarded_Energy) << "the flag is raised before the check";
  // The raised flag alone pays nothing. The card moves on when grant_rewards runs, which does not
  // happen here.
  EXPECT_EQ(m.prefs().get_int("Active_Reward"), 0);
}

TEST(VideoRewardMarkers, EachShowsForItsTimeAndGoes) {
  MenuScene m;
  opened(m);
  VideoReward& v = videos(m);
  // Changed behind the component's back and with no frame in between, so the marker on card 1
  // shows that the stored index is read at the moment of the call.
  m.prefs().set_int("Active_Reward", 1);
  // The three markers start together and end one after another: the pop-up is gone by 0.6 s, the
  // no-video mark by 1.1 s and the open box by 2.1 s. Each wait also checks that a longer one is
  // still there.
  v.videoNot_Available();
  v.Show_Pop();
  v.Change_ImageSprites();
  EXPECT_TRUE(m.at(card(1, "NoVideo")).active_self());
  EXPECT_FALSE(m.at(card(0, "NoVideo")).active_self());
  EXPECT_TRUE(m.at("Menu/Rewarded_Videos/Panel/PopUp").active_self());
  EXPECT_TRUE(m.at("Menu/BoxReward/Panel/Box/Open").active_self());
  // The open and the shut box take turns: showing one hides the other, and the end of the marker
  // swaps them back.
  EXPECT_FALSE(m.at("Menu/BoxReward/Panel/Box/Shut").active_self());
  m.seconds(0.6);
  EXPECT_FALSE(m.at("Menu/Rewarded_Videos/Panel/PopUp").active_self());
  EXPECT_TRUE(m.at(card(1, "NoVideo")).active_self());
  m.seconds(0.5);
  EXPECT_FALSE(m.at(card(1, "NoVideo")).active_self());
  EXPECT_TRUE(m.at("Menu/BoxReward/Panel/Box/Open").active_self());
  m.seconds(1);
  EXPECT_FALSE(m.at("Menu/BoxReward/Panel/Box/Open").active_self());
  EXPECT_TRUE(m.at("Menu/BoxReward/Panel/Box/Shut").active_self());
}

}  // namespace
}  // namespace hb
