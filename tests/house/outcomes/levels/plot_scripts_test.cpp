// The houses' plots: what each script stages and when it wins or loses the house. The quick
// finish counts real time, so it runs on through a pause.
#include <gtest/gtest.h>

#include "house/outcomes/levels/level10_manager.h"
#include "house/outcomes/levels/level11_manager.h"
#include "house/outcomes/levels/level12_manager.h"
#include "house/outcomes/levels/level13_manager.h"
#include "house/outcomes/levels/level14_manager.h"
#include "house/outcomes/levels/level15_manager.h"
#include "house/outcomes/levels/level2.h"
#include "house/outcomes/levels/level3_manager.h"
#include "house/outcomes/levels/level4_manager.h"
#include "house/outcomes/levels/level5_manager.h"
#include "house/outcomes/levels/level6_manager.h"
#include "house/outcomes/levels/level7_manager.h"
#include "house/outcomes/levels/level8_manager.h"
#include "house/outcomes/levels/level9_manager.h"
#include "platform/audio.h"
#include "tests/house/outcomes/levels/level_fixture.h"

namespace hb::test::levels {
namespace {

// Plays house 2 one stage at a time: the second lap puts him to sleep, supper shows the key, and
// the key arms the exit.
TEST(Level2Plot, HeSleepsAfterHisFirstLapAndSupperThenKeyArmTheExit) {
  PlotHouse house(2, 10);
  auto& plot = house.add_script<Level2>();
  Object& asleep = house.object("Asleep");
  Object& door = house.object("StudyDoor", true);
  // The door starts on layer 10 so that both changes show: 0 once he sleeps, 10 again when the
  // exit is armed.
  door.set_layer(10);
  Object& key = house.object("Key");
  plot.Asleep_Neighbour = &asleep;
  plot.AddLayer_DoorTo = &door;
  plot.Key_ToActivate = &key;
  house.nc->Follow_path = true;
  house.nc->Loop_Counter = 1;
  house.step(2);
  EXPECT_FALSE(asleep.active_self()) << "still on his first lap";
  house.nc->Loop_Counter = 2;
  house.step();
  EXPECT_TRUE(asleep.active_self());
  EXPECT_FALSE(house.nc->Follow_path);
  EXPECT_TRUE(house.anim->isidle);
  EXPECT_FALSE(house.anim->isrunning);
  EXPECT_EQ(door.layer(), 0);

  house.gc->Key_Picked = true;  // a key without the supper arms nothing
  house.step();
  EXPECT_FALSE(house.cleared->Now);
  // The key is put back before supper is set; with both true in one frame, the key's appearing
  // could not be told from the exit's arming.
  house.gc->Key_Picked = false;
  house.gc->Eated_Food = true;
  house.step();
  EXPECT_TRUE(key.active_self());
  EXPECT_FALSE(house.exit->active_self());
  house.gc->Key_Picked = true;
  house.step();
  EXPECT_TRUE(house.exit->active_self());
  EXPECT_TRUE(house.cleared->Now);
  EXPECT_EQ(door.layer(), 10);
}

TEST(Level3Plot, TheSonLeavesAndComesBackToWakeHisFather) {
  PlotHouse house(3, 18);
  auto& plot = house.add_script<Level3_Manager>();
  Object& son = house.object("Son", true);
  Object& sleeper = house.object("Sleeper", true);
  plot.Neighbour_child = &son;
  plot.Sleeping_nerighbour = &sleeper;
  // Both times run from the start, so the son is gone at 2 s and back at 6 s, which the second
  // wait, counted from its own beginning, sees as 4 s.
  plot.Time_toDeactivateNeighbour = 2;
  plot.Time_re_activateNeighbourChild = 6;
  house.heading_for(1);  // on no list
  EXPECT_NEAR(house.seconds_until([&] { return !son.active_self(); }), 2, kFrame);
  EXPECT_NEAR(house.seconds_until([&] { return son.active_self(); }), 4, kFrame);
  EXPECT_FALSE(sleeper.active_self());
  const double t0 = house.world.time().real_time;
  // The body is empty because searched_in_frame clears the old request and steps one frame itself.
  // The 10 s bound ends the loop if no search comes, and the check for 2.5 s then fails.
  while (!house.searched_in_frame() && house.world.time().real_time - t0 < 10) {
  }
  EXPECT_NEAR(house.world.time().real_time - t0, 2.5, kFrame) << "the search follows his waking";
}

TEST(Level3Plot, FromTheSecondLapAnUnlistedStretchBringsOneLastSearchAndHeStops) {
  PlotHouse house(3, 18);
  house.add_script<Level3_Manager>();
  house.nc->Follow_path = true;
  house.nc->Loop_Counter = 1;
  // Waypoint 1 is on neither list of house 3, so a search here can come only from the lap count.
  // With 18 waypoints Count_Length becomes 17, and the script reads 18 - 17 = 1.
  house.heading_for(1);
  EXPECT_FALSE(house.searched_in_frame());
  house.nc->Loop_Counter = 2;
  EXPECT_TRUE(house.searched_in_frame());
  house.heading_for(2);
  EXPECT_FALSE(house.searched_in_frame()) << "once only";
  // One frame has gone by since the search, in the check above, so 5 - 0.125 = 4.875 s are left to
  // wait.
  EXPECT_NEAR(house.seconds_until([&] { return !house.nc->Follow_path; }), 5 - kFrame, kFrame)
      << "he stops 5 s after the last search";
}

TEST(Level4Plot, AHitWinsAtOnceOnlyBeforeHeHasSpottedThePlayer) {
  {
    // The braces end this house before the next one is built, so the two cases share no world.
    PlotHouse house(4);
    house.add_script<Level4_manager>();
    house.search->Spotted = true;
    house.nc->Neighbour_Hitted = true;
    house.step(3);
    EXPECT_FALSE(house.won());
  }
  PlotHouse house(4);
  house.add_script<Level4_manager>();
  // A frame without a hit comes first, so the win is seen to follow in the very frame after the
  // hit, without the 3 s delay of other houses.
  house.step();
  house.nc->Neighbour_Hitted = true;
  house.step();
  EXPECT_TRUE(house.won());
  EXPECT_FALSE(house.nc->Neighbour_Hitted);
}

TEST(Level5Plot, TheKeyMakesADoorOfTheShedAndEatingPlusKeyFinish) {
  PlotHouse house(5);
  auto& plot = house.add_script<Level5_manager>();
  Object& shed = house.object("Shed", true);
  plot.AddLayer_to = &shed;
  house.gc->Key_Picked = true;
  house.step();
  EXPECT_EQ(shed.layer(), 10);
  // Longer than the 3 s finish, so a win started by the key alone would have come by now.
  house.run(4);
  EXPECT_FALSE(house.won()) << "not without the supper";
  house.gc->Eated_Food = true;
  EXPECT_NEAR(house.seconds_until([&] { return house.won(); }), 3, kFrame);
}

TEST(Level6Plot, OneKeyNeverWinsTwoWinThreeSecondsLater) {
  PlotHouse house(6);
  house.add_script<Level6_manager>();
  house.step();
  house.gc->Key_Picked = true;
  house.gc->Numberof_KeysPicked = 1;
  house.step();
  EXPECT_FALSE(house.gc->Key_Picked) << "the first key is taken back once";
  house.run(10);
  EXPECT_FALSE(house.won());
  house.gc->Key_Picked = true;
  house.gc->Numberof_KeysPicked = 2;
  house.world.set_time_scale(0);  // paused: the finish counts real time
  EXPECT_NEAR(house.seconds_until([&] { return house.won(); }), 3, kFrame);
}

TEST(Level7Plot, TheFifthThingThrownOutFinishes) {
  PlotHouse house(7);
  house.add_script<Level7_manager>();
  // The count is written straight into the switched-off counter. The 5 s run is longer than the 3
  // s finish, so a win at four would show.
  house.counter->Counting_objects = 4;
  house.run(5);
  EXPECT_FALSE(house.won()) << "four are not enough";
  house.counter->Counting_objects = 5;
  EXPECT_NEAR(house.seconds_until([&] { return house.won(); }), 3, kFrame);
}

TEST(Level9Plot, TheOpenCaseAndOneThingThrownOutFinish) {
  struct Case {
    bool case_opened;
    int thrown;
    bool wins;
  };
  // Three things thrown out do not make up for a closed case, while one is enough once it is open.
  // The 4 s run only bounds the delay of the win.
  for (const Case c : {Case{true, 0, false}, Case{false, 3, false}, Case{true, 1, true}}) {
    SCOPED_TRACE(testing::Message() << c.case_opened << " " << c.thrown);
    PlotHouse house(9);
    house.add_script<Level9_Manager>();
    house.gc->Case_Opened = c.case_opened;
    house.counter->Counting_objects = c.thrown;
    house.run(4);
    EXPECT_EQ(house.won(), c.wins);
  }
}

TEST(Level11Plot, TheFoundDoorFinishesAndElevenThrowsWakeTheBaby) {
  PlotHouse house(11);
  auto& plot = house.add_script<Level11_manager>();
  auto& baby = house.object("Nursery", true).add_component<AudioSource>();
  baby.set_enabled(false);
  Object& door = house.object("NurseryDoor", true);
  door.set_layer(10);
  plot.Baby_Voice_Source = &baby;
  plot.Door_toRemovelayer = &door;
  house.counter->Counting_objects = 10;
  house.run(5);
  EXPECT_FALSE(baby.enabled()) << "ten are not more than ten";
  // The limit is strict: 10 does nothing, 11 starts the 2 s wait, after which the door has also
  // dropped from layer 10 to 0.
  house.counter->Counting_objects = 11;
  EXPECT_NEAR(house.seconds_until([&] { return baby.enabled(); }), 2, kFrame);
  EXPECT_TRUE(plot.Sound_played);
  EXPECT_EQ(door.layer(), 0);
  EXPECT_FALSE(house.won());
  house.gc->Door_Found = true;
  EXPECT_NEAR(house.seconds_until([&] { return house.won(); }), 3, kFrame);
}

TEST(Level10Plot, TyingHimUpFinishes) {
  PlotHouse house(10);
  house.add_script<Level10_manager>();
  house.gc->Neighbour_Tied = true;
  EXPECT_NEAR(house.seconds_until([&] { return house.won(); }), 3, kFrame);
}

TEST(Level12Plot, TheTimedWindowDecidesWhenItCloses) {
  struct Case {
    bool eaten, key, wins;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "eaten " << c.eaten << " key " << c.key);
    PlotHouse house(12);
    house.add_script<Level12_manager>();
    house.gc->Time_Based = true;
    house.gc->Eated_Food = c.eaten;
    house.gc->Key_Picked = c.key;
    house.run(10);
    EXPECT_FALSE(house.won() || house.lost()) << "nothing while the window is open";
    house.gc->Time_Based = false;
    // Stops at either outcome, so a wrong one is reported by the checks below at once and not
    // after the 60 s limit.
    EXPECT_NEAR(house.seconds_until([&] { return house.won() || house.lost(); }), 3, kFrame);
    EXPECT_EQ(house.won(), c.wins);
    EXPECT_EQ(house.lost(), !c.wins);
    if (!c.wins) {
      EXPECT_EQ(house.failed->reason, LossReason::countdown) << "the kitchen's countdown, not a capture or the clock";
    }
  }
}

// A house for scripts handled as CountdownPlot, with the figures and labels they switch. The
// member initialisers call object, which needs the world; that works because the PlotHouse base is
// built before them.
struct CountdownHouse : PlotHouse {
  Object& reading = object("Reading", true);
  Object& idle = object("Idle", true);
  Object& fallen = object("Fallen", true);
  Object& warning = object("Warning");
  ui::Text& label = object("TimeLabel", true).add_component<ui::Text>();
  CountdownPlot* plot = nullptr;

  template <class Add>
  CountdownHouse(int number, Add add) : PlotHouse(number) {
    // The callable puts the concrete script on the house and hands it back as its base. The fields
    // must be filled before the step below, the script's first frame, so a test starts one frame
    // in.
    plot = &add(*this);
    plot->Character_whenreading = &reading;
    plot->Character_whenidle = &idle;
    plot->Character_WhenSlipped = &fallen;
    plot->Text_Failed = &warning;
    plot->Timer = 20;
    plot->Time_text = &label;
    step();
  }
  void explode() {
    gc->Explsion_Occured = true;
    step();
  }
};

TEST(CountdownPlots, HeReadsUntilTheBlastStartsTheCountdown) {
  CountdownHouse house(8, [](PlotHouse& h) -> CountdownPlot& { return h.add_script<Level8_Manager>(); });
  EXPECT_TRUE(house.reading.active_self());
  EXPECT_FALSE(house.idle.active_self());
  EXPECT_FALSE(house.fallen.active_self());
  house.run(30);
  EXPECT_FALSE(house.plot->Start_Counter) << "no countdown without the explosion";
  EXPECT_FLOAT_EQ(house.plot->Timer, 20);
  house.search->Spotted = true;
  house.step();
  EXPECT_TRUE(house.idle.active_self());
  EXPECT_FALSE(house.reading.active_self());
  house.explode();
  EXPECT_TRUE(house.plot->Start_Counter);
  EXPECT_TRUE(house.warning.active_self());
  EXPECT_TRUE(house.nc->Follow_path);
  EXPECT_TRUE(house.anim->isrunning);
  // With the blast's own frame this makes 19.625 s, so the loss is expected before a full 20 s
  // have passed.
  house.run(19.5);
  EXPECT_TRUE(house.lost()) << "the countdown ran out first";
  EXPECT_FALSE(house.plot->Start_Counter);
  EXPECT_EQ(house.failed->reason, LossReason::countdown) << "the failed panel says why, not a capture";
}

TEST(CountdownPlots, HisFallStopsTheCountdownWhereItStandsAndWins) {
  for (int number : {8, 13}) {
    SCOPED_TRACE(number);
    // Both arms are prvalues of the same type, so the house is built in place and not copied. That
    // matters because its references and pointers lead into its own world.
    CountdownHouse house = number == 8 ? CountdownHouse(8, [](PlotHouse& h) -> CountdownPlot& { return h.add_script<Level8_Manager>(); })
                                       : CountdownHouse(13, [](PlotHouse& h) -> CountdownPlot& { return h.add_script<Level13_Manager>(); });
    house.search->Distance_SearchPlayer = true;
    house.explode();
    house.run(5);
    const float left = house.plot->Timer;
    // The blast's frame and 5 s leave 20 - 5.125 = 14.875 s, and the label drops the fraction
    // instead of rounding to 15.
    EXPECT_EQ(house.label.text, "14");
    house.nc->isSlipped = true;
    // Read before the step, so the 5 s to the win include the frame of the fall.
    const double fell_at = house.world.time().real_time;
    house.step();
    EXPECT_TRUE(house.fallen.active_self());
    EXPECT_FALSE(house.idle.active_self());
    EXPECT_FALSE(house.nc->Follow_path);
    EXPECT_EQ(house.search->Distance_SearchPlayer, number == 8) << "house 13 disarms the proximity search";
    house.seconds_until([&] { return house.won(); });
    EXPECT_NEAR(house.world.time().real_time - fell_at, 5, kFrame);
    // Less than 15 s were left, so in 30 s a countdown still running would have lost the house.
    house.run(30);
    EXPECT_FLOAT_EQ(house.plot->Timer, left);
    EXPECT_FALSE(house.lost());
  }
}

TEST(CountdownPlots, House13StandingUpHidesTheFallenFigureToo) {
  CountdownHouse house(13, [](PlotHouse& h) -> CountdownPlot& { return h.add_script<Level13_Manager>(); });
  house.fallen.set_active(true);
  house.search->Spotted = true;
  house.step();
  EXPECT_FALSE(house.fallen.active_self());
  EXPECT_TRUE(house.idle.active_self());
}

TEST(Level14Plot, TheBabyLaughsOnceTheKeyIsTakenAndKeyPlusDoorFinish) {
  PlotHouse house(14);
  // Both sources sit on the script's own object and the test hands it neither, so the script has
  // to find them there.
  auto& crying = house.script_object->add_component<AudioSource>();
  auto& laughing = house.script_object->add_component<AudioSource>();
  laughing.set_enabled(false);
  house.add_script<Level14_manager>();
  house.step();
  house.gc->Main_doorOpened = true;
  house.run(6);
  EXPECT_FALSE(house.won()) << "the door alone does nothing";
  house.gc->Key_Picked = true;
  house.step();
  EXPECT_TRUE(laughing.enabled());
  EXPECT_FALSE(crying.enabled());
  // The step above already saw the key, so 4.875 s of the 5 remain.
  EXPECT_NEAR(house.seconds_until([&] { return house.won(); }), 5 - kFrame, kFrame);
}

TEST(Level15Plot, TwoKeysThenTheMainDoorInThatOrder) {
  PlotHouse house(15);
  auto& plot = house.add_script<Level15_manager>();
  // Added after the script but before its first frame, on the script's own object; the test points
  // no field at it.
  auto& closing = house.script_object->add_component<AudioSource>();
  closing.set_enabled(false);
  Object& open = house.object("DoorOpen", true);
  Object& closed = house.object("DoorClosed");
  Object& closed_again = house.object("DoorClosedAgain");
  plot.Door_Open_Object = &open;
  plot.Door_Closed_Object = &closed;
  plot.Door_CloseAgainObject = &closed_again;
  house.gc->Main_doorOpened = true;
  house.step();
  EXPECT_FALSE(house.gc->Main_doorOpened) << "opened before any key: does not count";
  house.gc->Key_Picked = true;
  house.gc->Numberof_KeysPicked = 1;
  house.step();
  EXPECT_FALSE(house.gc->Key_Picked);
  EXPECT_TRUE(closed.active_self());
  EXPECT_FALSE(open.active_self());
  house.gc->Key_Picked = true;
  house.gc->Numberof_KeysPicked = 2;
  house.run(10);
  EXPECT_FALSE(house.won()) << "the second key waits for the main door";
  house.gc->Main_doorOpened = true;
  EXPECT_NEAR(house.seconds_until([&] { return house.won(); }), 5, kFrame);
  // seconds_until tests its condition before stepping, so this gives 0 if the door closed in the
  // winning frame and 0.125 if it closed in the next; both pass.
  EXPECT_NEAR(house.seconds_until([&] { return closed_again.active_self(); }), 0, kFrame)
      << "the door closes one final time with the finish";
  EXPECT_FALSE(closed.active_self());
  EXPECT_TRUE(closing.enabled());
}

}  // namespace
}  // namespace hb::test::levels
