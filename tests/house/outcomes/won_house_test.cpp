// A won house stays won: once its loot reached the target, no capture, vehicle, detector or
// clock loses it, whether the failure began before the win or after it. And a lost house
// says why on its screen.
#include <string>

#include <gtest/gtest.h>

#include "house/outcomes/level_failed.h"
#include "house/outcomes/result_screens.h"
#include "tests/house/outcomes/outcome_fixture.h"

namespace hb::test::outcomes {
namespace {

class Caller : public Component {};

struct WonHouse : OutcomeHouse {
  Level_failed& failed = world.create_object("Failed").add_component<Level_failed>();
  Caller& caller = world.create_object("Caller").add_component<Caller>();
  ui::Text& failed_reason = label("FailedReason", {0, 300});
  ui::Text& timer_reason = label("TimerReason", {0, 400});

  WonHouse() {
    failed.Failed_panel = &child(failed.object(), "FailedPanel", false);
    failed.reason_label = &failed_reason;
    timer->reason_label = &timer_reason;
    loot->targetCash = 100;
    begin_play();
  }
  void win() { loot->Add_Cash(100); }
  bool failed_shown() const { return shown(failed.Failed_panel); }
  bool fail_screen_shown() const { return shown(timer->failScreen) || shown(timer->rewardedVideoPanel); }
};

TEST(WonHouse, ACaptureUnderWayWhenTheHouseIsWonLosesNothing) {
  WonHouse h;
  h.caller.start_sequence(h.failed.MissionFailed(3.5f));  // the kick has begun
  h.run(1);
  h.win();
  h.run(5);
  EXPECT_TRUE(house_won(h.world));
  EXPECT_TRUE(OutcomeHouse::shown(h.loot->completedScreen));
  EXPECT_FALSE(h.failed_shown());
  EXPECT_FALSE(h.failed.Failed_once);
  for (const std::string& event : h.analytics.events) EXPECT_EQ(event.find("Failed"), std::string::npos) << event;
}

TEST(WonHouse, DetectorsAndTheClockAfterTheWinLoseNothing) {
  WonHouse h;
  h.win();
  h.timer->Game_Fail();  // a dog or a camera
  h.run(1);
  h.timer->Timer = 0;  // and the clock, had it run on
  h.run(8);
  EXPECT_FALSE(h.fail_screen_shown());
  EXPECT_FALSE(h.timer->chanceGiven);
}

TEST(WonHouse, WithoutAWinTheHouseIsLostAndSaysWhy) {
  struct Case {
    LossReason reason;
    const char* text;
  };
  for (const Case& c : {Case{LossReason::caught, "The owner caught you."},
                        Case{LossReason::vehicle, "You were hit by a vehicle."},
                        Case{LossReason::countdown, "The countdown ran out."}}) {
    WonHouse h;
    h.failed.reason = c.reason;
    h.caller.start_sequence(h.failed.MissionFailed(0.5f));
    h.run(1);
    EXPECT_FALSE(house_won(h.world));
    EXPECT_TRUE(h.failed_shown());
    EXPECT_EQ(h.failed_reason.text, c.text);
  }
}

TEST(WonHouse, TheFailScreenSaysTimeOrTheDetectorThatCaught) {
  {
    WonHouse h;
    h.timer->Timer = 0;
    h.run(8);  // the luck chance, then the fail screen
    ASSERT_TRUE(OutcomeHouse::shown(h.timer->failScreen));
    EXPECT_EQ(h.timer_reason.text, "Time ran out.");
  }
  {
    WonHouse h;
    h.timer->loss_reason = LossReason::dog;
    h.timer->chanceGiven = true;  // the second catch of the house
    h.timer->Game_Fail();
    h.run(2.25);
    ASSERT_TRUE(OutcomeHouse::shown(h.timer->failScreen));
    EXPECT_EQ(h.timer_reason.text, "The dog caught you.");
  }
}

}  // namespace
}  // namespace hb::test::outcomes
