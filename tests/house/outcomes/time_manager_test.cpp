// The level timer: its display, its stand-still while play has not begun, the one warning of
// a scene, the one luck chance of a level (after a catch with time left and after the time
// ran out), the video offered for it, the fail screen and its report.
#include <string>

#include <gtest/gtest.h>

#include "tests/house/outcomes/outcome_fixture.h"

namespace hb::test::outcomes {
namespace {

// Each test drives the timer of a small hand-built house: it sets the clock or calls the entry
// points that catches and paid videos use, lets game time run, and reads flags, panels, label,
// sounds, adverts and reports. The clock moves only after begin_play. The first failure opens the
// luck chance for 5 s; a later one, or time still up when that panel closes, stops play and brings
// the fail screen 2 s later. gameStart, extraTime and the timer's instance are static, so they are
// shared between houses.
class TimeManagerTest : public ::testing::Test {
 protected:
  OutcomeHouse house;
  TimeManager& timer = *house.timer;

  bool luck_chance_shown() const { return OutcomeHouse::shown(timer.rewardedVideoPanel); }
  bool fail_screen_shown() const { return OutcomeHouse::shown(timer.failScreen); }
  bool warning_on() const { return OutcomeHouse::shown(timer.warning_source); }
};

TEST_F(TimeManagerTest, StoresItselfAndHoldsPlayBackUntilTheHudStartsIt) {
  // Raised beforehand so that the check below proves the new timer lowers it.
  GameManager::gameStart = true;
  // The fixture's house still exists beside this one, so the instance check shows that the newest
  // timer takes the place of an older one.
  OutcomeHouse other;  // a new scene's timer takes over and stops play until its HUD says go
  EXPECT_EQ(TimeManager::instance.get(), other.timer);
  EXPECT_FALSE(GameManager::gameStart);

  other.timer->Timer = 50;
  other.step(8);
  EXPECT_FLOAT_EQ(other.timer->Timer, 50) << "the clock must stand still while play has not begun";
  EXPECT_EQ(other.timer_label->text, "") << "nothing is shown before play";
}

// The first field is the clock value put in, the rest what the frame must make of it. 65.5 s is
// one minute and 5.5 s, of which the whole 5 is shown.
struct DisplayCase {
  float timer;
  const char* text;
  int minutes;
  int seconds;
};

TEST_F(TimeManagerTest, ShowsMinutesAndSecondsTruncated) {
  const DisplayCase cases[] = {
      {100.0f, "01:40", 1, 40}, {59.9f, "00:59", 0, 59}, {65.5f, "01:05", 1, 5},
      {0.4f, "00:00", 0, 0},    {600.0f, "10:00", 10, 0},
  };
  house.begin_play();
  for (const DisplayCase& c : cases) {
    // 100.0 must read 01:40 in the frame after it is set. A label written after that frame's time
    // was taken off would already read 01:39.
    timer.Timer = c.timer;
    house.step();
    EXPECT_EQ(house.timer_label->text, c.text) << "for " << c.timer << " s";
    EXPECT_EQ(timer.minutes, c.minutes) << "for " << c.timer << " s";
    EXPECT_EQ(timer.seconds, c.seconds) << "for " << c.timer << " s";
  }
}

TEST_F(TimeManagerTest, CountsGameTimeOnlyWhilePlayIsOn) {
  house.begin_play();
  timer.Timer = 100;
  house.run(1.0);
  EXPECT_NEAR(timer.Timer, 99.0f, 1e-4f);

  house.world.set_time_scale(0);  // paused: game time stands still
  house.run(1.0);
  EXPECT_NEAR(timer.Timer, 99.0f, 1e-4f);

  // Game time runs again before gameStart is lowered, so the last run tests that flag alone and
  // not the pause.
  house.world.set_time_scale(1);
  GameManager::gameStart = false;  // the objective panel reopened
  house.run(1.0);
  EXPECT_NEAR(timer.Timer, 99.0f, 1e-4f);
}

TEST_F(TimeManagerTest, WarnsOnceInTheLastTwentySecondsEvenAfterExtraTime) {
  house.begin_play();
  // The clock goes from 20.5 to 20.25, still silent, then to 19.75, where the warning starts, and
  // then to 0.25, where the sound stops.
  timer.Timer = 20.5f;
  house.run(0.25);
  EXPECT_FALSE(warning_on());
  EXPECT_FALSE(house.timer_anim->enabled());

  house.run(0.5);
  EXPECT_TRUE(warning_on());
  EXPECT_TRUE(house.timer_anim->enabled());
  EXPECT_EQ(house.timer_label->color, (Color{1, 0, 0, 1}));

  house.run(19.5);  // below one second the loop stops
  EXPECT_FALSE(warning_on());

  house.run(1.0);  // the time is up: luck chance, and the video pays out
  ASSERT_TRUE(luck_chance_shown());
  timer.GiveExtraTime();
  // 40 s of extra time less 25 s leaves about 15 s, inside the last twenty again, so only the
  // memory of the first warning keeps it silent.
  house.run(25.0);
  EXPECT_LT(timer.Timer, 20.0f);
  EXPECT_FALSE(warning_on()) << "the warning is given once per scene";
}

TEST_F(TimeManagerTest, WarningWithSoundOffStaysSilentButStillMarksTheClock) {
  // In this setting 1 means sound off; an unset value leaves it on, as the test above relies on.
  house.prefs.set_int("SFX", 1);
  house.begin_play();
  timer.Timer = 19.9f;
  house.step();
  EXPECT_TRUE(timer.warned);
  EXPECT_FALSE(warning_on());
  EXPECT_TRUE(house.timer_anim->enabled());
  EXPECT_EQ(house.timer_label->color, (Color{1, 0, 0, 1}));
}

TEST_F(TimeManagerTest, CatchWithTimeLeftOffersTheLuckChanceThenPlayGoesOn) {
  house.begin_play();
  timer.Timer = 100;
  timer.Game_Fail();  // a dog catches the player
  EXPECT_TRUE(timer.chanceGiven);
  EXPECT_TRUE(luck_chance_shown());
  EXPECT_TRUE(GameManager::gameStart) << "the chance does not stop play";

  // 4.875 s and then 0.25 s more lie on either side of the panel's 5 s. With the 3 s that follow,
  // this makes the 8.125 s taken off the clock below.
  house.run(4.875);
  EXPECT_TRUE(luck_chance_shown());
  house.run(0.25);
  EXPECT_FALSE(luck_chance_shown()) << "the panel stays 5 s of game time";
  EXPECT_TRUE(GameManager::gameStart);
  house.run(3.0);
  EXPECT_FALSE(fail_screen_shown());
  EXPECT_NEAR(timer.Timer, 100.0f - 8.125f, 0.2f) << "the clock keeps running through the chance";
  EXPECT_TRUE(house.analytics.events.empty());
}

TEST_F(TimeManagerTest, SecondCatchGoesStraightToTheFailScreenAfterTwoSeconds) {
  house.begin_play();
  timer.Timer = 100;
  timer.Game_Fail();
  // Long enough for the first chance, 5 s, to be over before the second catch.
  house.run(6.0);
  house.overlay->set_active(true);  // the player walked into the overlay's volume
  house.loot->collectedCash = 30;   // taken since the labels were last written

  timer.Game_Fail();
  EXPECT_FALSE(GameManager::gameStart);
  EXPECT_FALSE(luck_chance_shown()) << "no second chance";
  // 1.875 s and then 2.125 s in all bracket the two-second delay.
  house.run(1.875);
  EXPECT_FALSE(fail_screen_shown());

  house.run(0.25);
  EXPECT_TRUE(fail_screen_shown());
  EXPECT_FALSE(house.joystick_area->active_self()) << "objectsHideWhenOver";
  EXPECT_FALSE(house.gameplay_panel->active_self()) << "the HUD's gameplay panel";
  EXPECT_FALSE(house.overlay->active_self()) << "the overlay canvas";
  EXPECT_EQ(house.world.time().time_scale, 0.0f);
  EXPECT_EQ(house.loot->cashText[0]->text, "30/100") << "the loot texts are refreshed";
  EXPECT_EQ(one_shots(*house.timer_jingle), 1);
  EXPECT_EQ(house.ads->rect_shown, 1);
  // No completed level is stored in this test, and the report then names level 1; a stored 5 is
  // reported as 5 in a later test.
  EXPECT_EQ(house.analytics.events, (std::vector<std::string>{"House Mode Level Failed  1"}));
}

TEST_F(TimeManagerTest, CatchesWhileTheFailScreenIsPendingShowItOnce) {
  house.begin_play();
  // This catch uses up the luck chance, so the next one is the first that leads to the fail
  // screen.
  timer.Game_Fail();
  house.run(6.0);
  timer.Game_Fail();
  timer.Game_Fail();  // a second dog in the same frame
  house.run(1.0);
  timer.Game_Fail();  // and a camera a moment later
  // The run ends 4 s after the failure began and 3 s after the last catch, beyond the delay of
  // either. A delay started by each catch would show as extra reports and jingles.
  house.run(3.0);
  EXPECT_TRUE(fail_screen_shown());
  EXPECT_EQ(house.analytics.events.size(), 1u);
  EXPECT_EQ(one_shots(*house.timer_jingle), 1);
}

TEST_F(TimeManagerTest, TimeUpAtStartGivesTheChanceThenTheFailScreen) {
  house.prefs.set_int("CompletedLevel", 5);
  house.prefs.set_int("SFX", 1);
  house.device.set_network_reachable(false);
  timer.Timer = 0;
  house.begin_play();
  house.step();
  EXPECT_TRUE(timer.gameFailCalled);
  EXPECT_TRUE(luck_chance_shown()) << "the chance starts in the first frame of play";

  // Nobody catches the player again here: the clock alone, still at zero when the panel closes,
  // turns the chance into a failure.
  house.run(5.0);
  EXPECT_FALSE(luck_chance_shown());
  EXPECT_FALSE(GameManager::gameStart) << "time still up when the panel closes: failing";
  house.run(2.0);
  EXPECT_TRUE(fail_screen_shown());
  EXPECT_EQ(one_shots(*house.timer_jingle), 0) << "sound off";
  EXPECT_EQ(house.ads->rect_shown, 0) << "no connection, no advert";
  EXPECT_EQ(house.analytics.events, (std::vector<std::string>{"House Mode Level Failed  5"}));
}

TEST_F(TimeManagerTest, VideoPaidInTheChanceGivesFortySecondsAndPlayGoesOn) {
  timer.Timer = 0.1f;
  house.begin_play();
  house.run(0.5);
  ASSERT_TRUE(luck_chance_shown());
  house.world.set_time_scale(0);  // the video plays over a frozen game

  timer.GiveExtraTime();  // what the payout calls once the video has paid
  EXPECT_EQ(house.world.time().time_scale, 1.0f);
  EXPECT_FALSE(luck_chance_shown());
  EXPECT_FLOAT_EQ(timer.Timer, 40.0f);
  // The flag has to come down with the payout, or the clock's next end would go unnoticed.
  EXPECT_FALSE(timer.gameFailCalled);

  house.run(10.0);
  EXPECT_FALSE(fail_screen_shown());
  EXPECT_TRUE(GameManager::gameStart);
  EXPECT_EQ(house.timer_label->text, "00:30");

  // 40 s less 10 s leaves 30, so this run passes zero by about a second. The 2.5 s after it cover
  // the fail screen's delay.
  house.run(31.0);  // this time it runs out for good
  house.run(2.5);
  EXPECT_TRUE(fail_screen_shown()) << "no second chance after extra time";
}

struct VideoCase {
  bool online;
  bool ads_ready;
  bool asks_for_video;
};

TEST_F(TimeManagerTest, LuckChanceVideoNeedsAConnectionAndReadyAdverts) {
  // The four rows are every combination of the two conditions; only both together ask for a video,
  // and the rest show the no-internet panel.
  const VideoCase cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const VideoCase& c : cases) {
    house.device.set_network_reachable(c.online);
    house.ads->ready = c.ads_ready;
    house.ads->rewarded_requests = 0;
    // One timer serves all rows, and the first row raises this static flag, so each row starts
    // from a cleared state.
    TimeManager::extraTime = false;
    timer.no_Internet_Panel->set_active(false);

    timer.ShowRewardedVideo();
    EXPECT_EQ(house.ads->rewarded_requests, c.asks_for_video ? 1 : 0) << c.online << c.ads_ready;
    EXPECT_EQ(TimeManager::extraTime, c.asks_for_video) << c.online << c.ads_ready;
    EXPECT_EQ(OutcomeHouse::shown(timer.no_Internet_Panel), !c.asks_for_video) << c.online << c.ads_ready;
  }
}

TEST_F(TimeManagerTest, RewardCollectPaysExtraTimeFirstThenTheDoubleUp) {
  house.begin_play();
  timer.Timer = 3;
  TimeManager::extraTime = true;
  // Both rewards are pending at once. The first payout clears only extraTime, which leaves this
  // flag for the second call: that one stores the take of 50 as cash and doubles it to 100.
  house.loot->gameplay_rewarded_ad = true;
  house.loot->collectedCash = 50;
  timer.Reward_Collect();
  EXPECT_FALSE(TimeManager::extraTime);
  EXPECT_FLOAT_EQ(timer.Timer, 40.0f);
  EXPECT_EQ(house.prefs.get_int("Cash"), 0) << "only the first matching case pays";

  timer.Reward_Collect();
  EXPECT_EQ(house.prefs.get_int("Cash"), 50);
  EXPECT_EQ(house.loot->collectedCash, 100);
}

TEST_F(TimeManagerTest, RewardCollectWithoutAFlagPaysNothing) {
  house.begin_play();
  // Neither 3 s nor a take of 50 matches what a payout would leave, 40 s or 100, so a wrongly paid
  // reward would show.
  timer.Timer = 3;
  house.loot->collectedCash = 50;
  timer.Reward_Collect();
  EXPECT_FLOAT_EQ(timer.Timer, 3.0f);
  EXPECT_EQ(house.prefs.get_int("Cash"), 0);
  EXPECT_EQ(house.loot->collectedCash, 50);
}

}  // namespace
}  // namespace hb::test::outcomes
