// The play gate and the hourly refill on the shipped menu scene: the first-run fill, paying
// for a house start, refusing one with no energy, the "new" request, the lost-bar animation,
// and the refill on the settable clock (an hour away, hours away, a clock set back, a stamp
// that cannot be read, a year away).
#include <gtest/gtest.h>

#include "rewards/energy_bars.h"
#include "rewards/timed_rewards_energy.h"
#include "tests/menu/menu_fixture.h"

namespace hb {
namespace {

using test::MenuScene;

// The bar's digit, 0 to 4, is appended to this prefix, so kBars + "4" is the fifth bar, the first
// to go when a full meter pays.
const std::string kBars = "Menu/main_screen/TopBar/Energy/Bars/Bar";
const std::string kCountdown = "Menu/main_screen/TopBar/Energy/Countdown";
const std::string kFullBadge = "Menu/main_screen/TopBar/Energy/Full";

// Counts the bars' own active flags, so the result does not depend on whether the panels above
// them are on screen.
int bars_shown(MenuScene& m) {
  int n = 0;
  for (int i = 0; i < 5; ++i) n += m.at(kBars + std::to_string(i)).active_self() ? 1 : 0;
  return n;
}

energyBars& gate(MenuScene& m) { return m.get<energyBars>("Menu/EnergyGate"); }

TEST(EnergyGate, AFreshInstallFillsTheMeterAndSaysItIsFull) {
  MenuScene m;
  m.returning_player();
  m.open();
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 5);
  EXPECT_EQ(m.prefs().get_int("FirstTimeEnergy"), 1);
  EXPECT_EQ(bars_shown(m), 5);
  EXPECT_EQ(m.text(kCountdown), "Energy is Full ");
  EXPECT_TRUE(m.shown(kFullBadge));
  EXPECT_FALSE(m.prefs().has_key("TimedRewardsTimeEnergy")) << "a full meter runs no hour";
}

TEST(EnergyGate, AStartFromAFullMeterSpendsOneBarRestartsTheHourAndAnimatesTheLastBar) {
  MenuScene m;
  m.returning_player();
  m.open();
  // Taken before Play, so it can be compared with the stamp that the paid start writes.
  const std::string now = m.moment_from_now(0);
  gate(m).Play("old");
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 4);
  EXPECT_TRUE(gate(m).Energy_Deducted);
  EXPECT_FALSE(m.interactable("Menu/HouseSelection/Back"));
  EXPECT_TRUE(m.get<Animator>(kBars + "4").enabled()) << "the lost bar plays its animation";
  EXPECT_FALSE(m.get<Animator>(kBars + "3").enabled());
  EXPECT_EQ(m.one_shots("Menu/EnergyGate"), 1) << "the gate's click";
  // The stamp and the label are read after a frame has run, which is also why the label has
  // already dropped below a full hour.
  m.engine.frame();
  // The first 19 characters are the date and time down to whole seconds, as in
  // 2026-01-01T08:00:00. Cutting there leaves out the fraction, in which the two moments may
  // differ by a frame.
  EXPECT_EQ(m.prefs().get_string("TimedRewardsTimeEnergy").substr(0, 19), now.substr(0, 19)) << "the hour starts now";
  EXPECT_EQ(m.text(kCountdown), "59:59");
  EXPECT_FALSE(m.shown(kFullBadge));

  // The two waits bracket the one-second mark: at 0.5 s the bar is still there and nothing loads,
  // at 1.1 s the bar is gone and the loading screen is up.
  m.seconds(0.5);
  EXPECT_TRUE(m.shown(kBars + "4")) << "still animating";
  EXPECT_FALSE(m.shown("Menu/Loading_screen"));
  m.seconds(0.6);
  EXPECT_FALSE(m.shown(kBars + "4"));
  EXPECT_EQ(bars_shown(m), 4);
  EXPECT_TRUE(m.shown("Menu/Loading_screen")) << "a second after paying, the house loads";

  // The scene has not been reopened, so this second request finds the start already paid and
  // leaves the meter at 4.
  gate(m).Play("old");
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 4) << "one paid start per visit of the menu";
}

TEST(EnergyGate, FivePaidStartsEmptyTheMeterAndTheSixthShowsTheMessageAndSpendsNothing) {
  MenuScene m;
  m.returning_player();
  // Reopening the menu on each pass is essential, because one visit pays for a single start. The
  // meter then reads 4, 3, 2, 1, 0.
  for (int start = 0; start < 5; ++start) {
    m.open();
    gate(m).Play("old");
    EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 4 - start);
  }
  m.open();
  EXPECT_EQ(bars_shown(m), 0);
  gate(m).Play("old");
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 0);
  EXPECT_FALSE(gate(m).Energy_Deducted);
  EXPECT_TRUE(m.shown("Menu/NoEnergy"));
  EXPECT_FALSE(m.shown("Menu/main_screen/TopBar/Energy/More"));
  // 3.9 s and then 4.1 s after the refusal, one check on either side of the four seconds.
  m.seconds(3.9);
  EXPECT_TRUE(m.shown("Menu/NoEnergy"));
  m.seconds(0.2);
  EXPECT_FALSE(m.shown("Menu/NoEnergy")) << "the message stays four seconds";
  EXPECT_FALSE(m.shown("Menu/main_screen/TopBar/Energy/More")) << "the energy button stays hidden";
  EXPECT_FALSE(m.shown("Menu/Loading_screen"));
  EXPECT_EQ(m.scene_index(), 0);
}

TEST(EnergyGate, ANewGameAsksForConfirmationOnceHousesAreRobbedAndOtherwiseStartsHouseOne) {
  {
    MenuScene m;
    m.returning_player();
    m.prefs().set_int("RobbedHouses", 2);
    m.prefs().set_int("CompletedLevel", 3);
    m.open();
    gate(m).Play("new");
    EXPECT_TRUE(m.shown("Menu/NewGameConfirmationMenu"));
    // Asking for confirmation costs nothing and resets nothing: the meter and the robbed houses
    // keep their values until the player answers.
    EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 5);
    EXPECT_EQ(m.prefs().get_int("RobbedHouses"), 2);

    gate(m).NewGameConfirmationYes();
    // The reset leaves the two counters at different values: robbed houses go to 0, but the
    // completed level goes to 1, not 0.
    EXPECT_EQ(m.prefs().get_int("RobbedHouses"), 0);
    EXPECT_EQ(m.prefs().get_int("CompletedLevel"), 1);
    EXPECT_EQ(m.events_named("House Mode Reset Game"), 1);
    EXPECT_FALSE(m.shown("Menu/HouseSelection/Continue")) << "the menu redrew its continue button";
  }
  {
    MenuScene m;
    m.returning_player();
    // RobbedHouses is left unset here, so "new" skips the confirmation and pays at once, 5 to 4,
    // even though a level above 1 is stored.
    m.prefs().set_int("CompletedLevel", 4);
    m.open();
    gate(m).Play("new");
    EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 4);
    // Just past the second between paying and loading. The level is checked after this wait,
    // together with the loading screen.
    m.seconds(1.05);
    EXPECT_EQ(m.prefs().get_int("CompletedLevel"), 1) << "the new-game path ran";
    EXPECT_TRUE(m.shown("Menu/Loading_screen"));
  }
}

TEST(EnergyGate, TheMenusNewGameButtonOpensTheHouseSelectionOnAFreshGame) {
  MenuScene m;
  m.returning_player();
  m.prefs().set_int("CompletedLevel", 5);
  m.open();
  // Unlike Play("new"), this handler resets the level without touching the meter. Payment belongs
  // to Play.
  gate(m).NewGameBtnClicked();
  EXPECT_TRUE(m.shown("Menu/HouseSelection"));
  EXPECT_EQ(m.prefs().get_int("CompletedLevel"), 1);
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 5) << "choosing a card is what costs a bar";
}

TEST(EnergyGate, UpdateEnergyBarsShowsWhatTheMeterHoldsAndHidesNothing) {
  MenuScene m;
  m.returning_player();
  // Marks the first-run fill as done. Without it, opening the menu would fill the meter to 5 and
  // overwrite the value set below.
  m.prefs().set_int("FirstTimeEnergy", 1);
  m.prefs().set_int("CurrentEnergy", 1);
  m.open();
  ASSERT_EQ(bars_shown(m), 1);
  // The three updates share one scene, so their order matters: 1 to 3 shows two more bars, then 2
  // and 9 both have to leave those three as they are.
  m.prefs().set_int("CurrentEnergy", 3);
  gate(m).UpdateEnergyBars();
  EXPECT_EQ(bars_shown(m), 3);
  m.prefs().set_int("CurrentEnergy", 2);
  gate(m).UpdateEnergyBars();
  EXPECT_EQ(bars_shown(m), 3) << "no bar is hidden";
  m.prefs().set_int("CurrentEnergy", 9);
  gate(m).UpdateEnergyBars();
  EXPECT_EQ(bars_shown(m), 3) << "a value outside 1..5 changes nothing";
}

// ---------------------------------------------------------------- the hourly refill

constexpr double kReveal = 3.2;  // the menu's components are created when the splash reveals it

// One row of the refill table: how long ago the hour began, the stored meter, and the meter
// expected at two moments, right after opening and five seconds later.
struct Away {
  double hour_started;  // seconds from the menu's reveal (negative: before)
  int meter;
  int meter_on_opening;
  int meter_five_seconds_later;
  const char* why;
};

// Three hours away would be worth three bars if hours added up, yet 2 becomes 3 and stays there,
// because the payment starts a new hour. With 3599 s gone, nothing is due on opening and the bar
// arrives within the next five seconds.
TEST(EnergyRefill, ComingBackPaysAtMostOneBarAndTheNextWaitsForItsHour) {
  for (const Away a : {Away{-3 * 3600.0, 2, 3, 3, "three hours away with a meter of 2"},
                       Away{-365 * 86400.0, 1, 2, 2, "a year away"},
                       Away{-3599.0, 2, 2, 3, "a second of the hour left"},
                       Away{-1800.0, 4, 4, 4, "half an hour left"}}) {
    SCOPED_TRACE(a.why);
    MenuScene m;
    m.returning_player();
    m.prefs().set_int("FirstTimeEnergy", 1);
    m.prefs().set_int("CurrentEnergy", a.meter);
    // The stamp is counted from the reveal, not from now, since opening takes time too. Without
    // kReveal, the row of -3599 would have about 3602 s behind it when the components start, and
    // would be paid on opening instead of a second later.
    m.prefs().set_string("TimedRewardsTimeEnergy", m.moment_from_now(kReveal + a.hour_started));
    m.open();
    EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), a.meter_on_opening);
    m.seconds(5);
    EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), a.meter_five_seconds_later);
    EXPECT_EQ(bars_shown(m), a.meter_five_seconds_later);
  }
}

TEST(EnergyRefill, APaidBarStartsAFreshHourFromNow) {
  MenuScene m;
  m.returning_player();
  m.prefs().set_int("FirstTimeEnergy", 1);
  m.prefs().set_int("CurrentEnergy", 2);
  // No kReveal here: with three hours gone, the few seconds that opening takes cannot change the
  // outcome.
  m.prefs().set_string("TimedRewardsTimeEnergy", m.moment_from_now(-3 * 3600.0));
  m.open();
  ASSERT_EQ(m.prefs().get_int("CurrentEnergy"), 3);
  const TimedRewardsEnergy& refill = m.get<TimedRewardsEnergy>("Menu/EnergyGate");
  EXPECT_GT(refill.timer, 3590);
  EXPECT_LE(refill.timer, 3600);
  const auto stored = moments::read_round_trip(m.prefs().get_string("TimedRewardsTimeEnergy"));
  ASSERT_TRUE(stored);
  // The stored stamp and the running timer must tell the same time. The ticks since the stamp,
  // turned into seconds, equal the part of the hour already used: with 3599.5 s left, the stamp is
  // 0.5 s old.
  EXPECT_NEAR(static_cast<double>(m.clock().now().utc_ticks - stored->utc_ticks) / kTicksPerSecond, 3600 - refill.timer, 0.05);
}

TEST(EnergyRefill, AnHourInTheMenuPaysABarAndTheLabelCountsDown) {
  MenuScene m(0.25);
  m.returning_player();
  m.prefs().set_int("FirstTimeEnergy", 1);
  m.prefs().set_int("CurrentEnergy", 3);
  // No stamp is stored and the meter is below full, so opening the menu has to start an hour by
  // itself.
  m.open();
  const TimedRewardsEnergy& refill = m.get<TimedRewardsEnergy>("Menu/EnergyGate");
  ASSERT_GT(refill.timer, 3599.5);
  // 3600 - 59.5 leaves 3540.5 s, which is 59 minutes and half a second. The label drops the
  // fraction and shows 59:00.
  m.seconds(59.5);
  EXPECT_NEAR(refill.timer, 3540.5, 0.3);
  EXPECT_EQ(m.text(kCountdown), "59:00");
  // 3599.5 s have now passed. The label already reads 00:00 for the last half second, but the bar
  // is paid when the time has really run out, within the next second.
  m.seconds(3540);
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 3);
  EXPECT_EQ(m.text(kCountdown), "00:00");
  m.seconds(1);
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 4);
  EXPECT_EQ(bars_shown(m), 4);
}

TEST(EnergyRefill, AClockSetBackNeverMakesThePlayerWaitMoreThanAnHour) {
  MenuScene m(0.5);
  m.returning_player();
  m.prefs().set_int("FirstTimeEnergy", 1);
  m.prefs().set_int("CurrentEnergy", 1);
  m.prefs().set_string("TimedRewardsTimeEnergy", m.moment_from_now(5 * 3600.0));  // the clock went back 5 h
  m.open();
  // A start five hours ahead would leave six hours to wait, 21600 s, if it were taken as it
  // stands. The timer has to be held to 3600.
  EXPECT_LE(m.get<TimedRewardsEnergy>("Menu/EnergyGate").timer, 3600);
  m.seconds(3590);
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 1);
  m.seconds(10);
  EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 2) << "a bar within the hour";
}

TEST(EnergyRefill, AStampThatCannotBeReadStartsAFreshHour) {
  // Three kinds of unreadable stamp: a word, a date and time without a fraction of a second, and
  // an empty text that is stored under the key.
  for (const char* stamp : {"yesterday", "2026-01-01T08:00:00+00:00", ""}) {
    SCOPED_TRACE(stamp);
    MenuScene m;
    m.returning_player();
    m.prefs().set_int("FirstTimeEnergy", 1);
    m.prefs().set_int("CurrentEnergy", 2);
    m.prefs().set_string("TimedRewardsTimeEnergy", stamp);
    m.open();
    EXPECT_EQ(m.prefs().get_int("CurrentEnergy"), 2) << "nothing paid";
    const TimedRewardsEnergy& refill = m.get<TimedRewardsEnergy>("Menu/EnergyGate");
    EXPECT_NEAR(refill.timer, 3600, 0.5);
    EXPECT_TRUE(moments::read_round_trip(m.prefs().get_string("TimedRewardsTimeEnergy"))) << "a readable stamp again";
  }
}

TEST(EnergyRefill, TheLabelShowsMinutesAndSecondsOfTheTimeLeft) {
  struct Case {
    double left;
    const char* shown;
  };
  // 3600 shows 00:00 because the minutes wrap at sixty and hours are not shown: 7325 s is 2 h 2
  // min 5 s and gives 02:05. Fractions are cut, not rounded, so 3599.9 gives 59:59. Below zero,
  // both parts carry the sign.
  for (const Case c : {Case{3600, "00:00"}, Case{3599.9, "59:59"}, Case{61, "01:01"}, Case{0.5, "00:00"},
                       Case{7325, "02:05"}, Case{-61, "-01:-01"}}) {
    EXPECT_EQ(TimedRewardsEnergy::countdown_text(c.left), c.shown) << c.left;
  }
}

}  // namespace
}  // namespace hb
