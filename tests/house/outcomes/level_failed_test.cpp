// The neighbour's and the vehicles' fail path: the house is lost after a real-time delay,
// once, whoever asks and however many ask.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "house/outcomes/level_failed.h"
#include "state/sound_controller.h"
#include "tests/house/outcomes/outcome_fixture.h"

namespace hb::test::outcomes {
namespace {

// Callers run the sequence on their own component, as the player controller does.
class Caller : public Component {};

// The fail controller and the caller sit on separate objects: MissionFailed hands back a sequence,
// and the caller's component runs it. Both members are initialised before the constructor body,
// which can therefore fill in the controller's fields.
class LevelFailedTest : public ::testing::Test {
 protected:
  LevelFailedTest() {
    Object& o = house.world.create_object("FailController");
    failed.Failed_panel = &house.child(o, "FailedPanel", false);
    failed.Third_person_Controller = &house.world.create_object("Player");
    failed.Sound_controls = &house.world.create_object("Sounds").add_component<Sound_controller>();
    house.begin_play();
    // Switched on so that the loss can be seen to switch it off.
    house.overlay->set_active(true);
  }

  void fail_in(float seconds) { caller.start_sequence(failed.MissionFailed(seconds)); }
  bool lost() const { return OutcomeHouse::shown(failed.Failed_panel); }

  OutcomeHouse house;
  Level_failed& failed = house.world.create_object("Failed").add_component<Level_failed>();
  Caller& caller = house.world.create_object("Caller").add_component<Caller>();
};

TEST_F(LevelFailedTest, HouseIsLostAfterTheRealTimeDelay) {
  house.world.set_time_scale(0);  // a real-time wait runs through a frozen game
  fail_in(3.5f);
  // 3.375 s is just short of the 3.5 s delay, and the further 0.25 s goes just past it.
  house.run(3.375);
  EXPECT_FALSE(lost());
  EXPECT_FALSE(house.prefs.has_key("LvlFailedAdCallDB"));

  house.run(0.25);
  EXPECT_TRUE(lost());
  EXPECT_TRUE(failed.Failed_once);
  EXPECT_FALSE(failed.Third_person_Controller->active_self());
  EXPECT_TRUE(failed.Sound_controls->StopallSounds);
  EXPECT_FALSE(house.overlay->active_self());
  EXPECT_EQ(house.world.time().time_scale, 0.0f);
  EXPECT_EQ(house.prefs.get_int("LvlFailedAdCallDB"), 1);
  EXPECT_EQ(house.analytics.events, (std::vector<std::string>{"House Mode Level Failed  0"}))
      << "the raw stored progress, 0 when unset";
}

TEST_F(LevelFailedTest, EventCarriesTheStoredProgress) {
  house.prefs.set_int("CompletedLevel", 7);
  fail_in(0.5f);
  house.run(0.75);
  EXPECT_EQ(house.analytics.events, (std::vector<std::string>{"House Mode Level Failed  7"}));
}

TEST_F(LevelFailedTest, SecondFailureAfterTheLossDoesNothing) {
  fail_in(0.25f);
  house.run(0.5);
  ASSERT_TRUE(lost());
  // Hidden by hand so that a second showing would be noticed; otherwise the panel would simply
  // still be open.
  failed.Failed_panel->set_active(false);  // the player looks at the fail buttons' screen

  fail_in(0.0f);
  house.run(1.0);
  EXPECT_FALSE(lost());
  EXPECT_EQ(house.analytics.events.size(), 1u);
}

// Both sequences start before Failed_once is set, so checking it only at the start would let both
// through. It has to hold after the wait too: the shorter one loses the house by 1.25 s, and the
// longer one ends at 3.5 s, within the 4.25 s run in total.
TEST_F(LevelFailedTest, FailuresUnderWayTogetherLoseTheHouseOnce) {
  fail_in(3.5f);  // hit by the bus
  fail_in(1.0f);  // and kicked by the neighbour
  house.run(1.25);
  EXPECT_TRUE(lost());
  failed.Failed_panel->set_active(false);
  house.run(3.0);
  EXPECT_FALSE(lost()) << "the later end must not show the panel again";
  EXPECT_EQ(house.analytics.events.size(), 1u);
}

TEST_F(LevelFailedTest, ZeroOrNegativeDelayWaitsForTheNextFrame) {
  for (float delay : {0.0f, -2.0f}) {
    // The flag and the panel are reset by hand so that the second delay can lose the same house
    // again.
    failed.Failed_once = false;
    failed.Failed_panel->set_active(false);
    fail_in(delay);
    EXPECT_FALSE(lost()) << delay << ": never within the call";
    house.step();
    EXPECT_TRUE(lost()) << delay;
  }
}

TEST_F(LevelFailedTest, FailControllerRemovedDuringTheWaitEndsQuietly) {
  fail_in(1.0f);
  // The sequence lives on the caller, so it outlasts the controller and must notice on waking that
  // the controller is gone. No event and a time scale still at 1 show that it stopped before doing
  // anything. The failed reference must not be used after this.
  house.world.destroy(failed.object());
  house.run(2.0);
  EXPECT_TRUE(house.analytics.events.empty());
  EXPECT_EQ(house.world.time().time_scale, 1.0f);
}

}  // namespace
}  // namespace hb::test::outcomes
