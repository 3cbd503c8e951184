// The CCTV volume (alarm once, failure every time), the outdoor counter (layer 9 only, one
// count per 6.5 s of real time, the label counting down to 0) and the cat's loop.
#include <gtest/gtest.h>

#include "house/opponents/cat.h"
#include "house/opponents/cctv_detector.h"
#include "house/opponents/out_side_house.h"
#include "state/layers.h"
#include "tests/house/opponents/watchers_fixture.h"

namespace hb {
namespace {

using test::watchers::WatchedHouse;

// A camera volume with its alarm source on the same object, wired before the first frame runs. The
// pointers are borrowed from the house's world, so the house has to outlive this struct. The alarm
// clip lasts 2.0 s, shorter than the 2.5 s after which the source is switched off.
struct Cctv {
  explicit Cctv(WatchedHouse& house) {
    Object& o = house.world.create_object("CctvVolume");
    alarm = &o.add_component<AudioSource>();
    alarm->clip = test::outcomes::make_clip("cctv_alarm", 2.0f);
    detector = &o.add_component<cctvDetector>();
  }
  AudioSource* alarm;
  cctvDetector* detector;
};

// Measured from the first catch, the source is still on at 2.25 s and off at 2.75 s, and the
// second catch comes at 7.75 s. The handler is called directly, so the player needs no real
// overlap with the volume.
TEST(CctvDetector, AlarmSoundsOnceAndTheSourceStaysOffWhileLaterCatchesStillFail) {
  WatchedHouse house;
  Cctv cctv(house);
  house.begin_play();
  cctv.detector->on_trigger_enter(*house.player_body);
  EXPECT_TRUE(cctv.alarm->is_sounding());
  EXPECT_TRUE(house.luck_chance_shown());
  house.run(2.25);
  // The 2.0 s clip has already run out here, so only the enabled flag can show that the switch-off
  // is still to come.
  EXPECT_TRUE(cctv.alarm->enabled());
  house.run(0.5);
  EXPECT_FALSE(cctv.alarm->enabled()) << "off 2.5 s after the catch";
  EXPECT_FALSE(cctv.alarm->is_sounding());
  house.run(5.0);  // the luck chance passes
  cctv.detector->on_trigger_enter(*house.player_body);
  EXPECT_FALSE(cctv.alarm->is_sounding()) << "a later entry plays no alarm";
  house.run(2.25);
  EXPECT_TRUE(house.fail_screen_shown()) << "but still fails the level";
  EXPECT_EQ(house.timer->loss_reason, LossReason::camera) << "and the screen says a camera saw him";
}

// The intruder carries the tag "Player" under another name, so a detector that went by tag would
// fail here.
TEST(CctvDetector, OnlyTheObjectNamedPlayerSetsItOff) {
  WatchedHouse house;
  Cctv cctv(house);
  house.begin_play();
  cctv.detector->on_trigger_enter(house.thing("Neighbour", "Player"));
  house.step();
  EXPECT_FALSE(cctv.alarm->is_sounding());
  EXPECT_FALSE(house.timer->chanceGiven);
}

// An outdoor counter with its label as a child object, joined by hand. With the default of 5 to
// throw, the first counted object makes the label read 4.
struct Counter {
  explicit Counter(WatchedHouse& house, int to_throw = 5) {
    Object& o = house.world.create_object("OutdoorCounter");
    counter = &o.add_component<OutSideHouse>();
    label = &house.world.create_object("Count", &o).add_component<ui::Text>();
    counter->Objectsto_ThrowText = label;
    counter->Number_Objectstothrow = to_throw;
  }
  OutSideHouse* counter;
  ui::Text* label;
};

// With 5 to throw, the sixth object brings the count to 6 while the label holds at 0 instead of
// showing -1.
TEST(OutSideHouse, LabelCountsDownToZeroAndStaysThereWhileTheCountGoesOn) {
  WatchedHouse house;
  Counter c(house);
  house.step();
  const char* expected[] = {"4", "3", "2", "1", "0", "0"};
  for (int i = 0; i < 6; ++i) {
    c.counter->on_trigger_enter(house.thing("Crate", "Untagged", layers::kThrowable));
    EXPECT_EQ(c.label->text, expected[i]) << "object " << i + 1;
    EXPECT_EQ(c.counter->Counting_objects, i + 1);
    // An eighth of a second beyond the 6.5 s rest, so the next crate finds the counter armed
    // again.
    house.run(6.625);
  }
}

// The rest is timed from the counted crate: 3.0 s plus 3.75 s makes 6.75 s, just past 6.5 s. Had
// the ignored second crate restarted it, the rest would last until 9.5 s and the third crate would
// not count.
TEST(OutSideHouse, TwoWithinTheRestCountOnceAndTheRestRunsOnRealTime) {
  WatchedHouse house;
  Counter c(house);
  house.step();
  c.counter->on_trigger_enter(house.thing("Crate1", "Untagged", layers::kThrowable));
  house.run(3.0);
  c.counter->on_trigger_enter(house.thing("Crate2", "Untagged", layers::kThrowable));
  EXPECT_EQ(c.counter->Counting_objects, 1);
  EXPECT_EQ(c.label->text, "4");
  // Paused (a result screen): real time still re-arms it.
  house.world.set_time_scale(0.0f);
  house.run(3.75);
  EXPECT_FALSE(c.counter->DontRepeat);
  c.counter->on_trigger_enter(house.thing("Crate3", "Untagged", layers::kThrowable));
  EXPECT_EQ(c.counter->Counting_objects, 2);
}

// The label is dropped only after the ignored objects, so the last crate shows that counting goes
// on without one and that the old label is not written to.
TEST(OutSideHouse, OnlyThrowableLayerCountsAndALabelIsOptional) {
  WatchedHouse house;
  Counter c(house);
  house.step();
  c.counter->on_trigger_enter(*house.player_body);  // the burglar walking through
  c.counter->on_trigger_enter(house.thing("Valuable", "Untagged", layers::kValuable));
  EXPECT_EQ(c.counter->Counting_objects, 0);
  EXPECT_FALSE(c.counter->DontRepeat) << "ignored objects do not start the rest";
  c.counter->Objectsto_ThrowText = nullptr;
  c.counter->on_trigger_enter(house.thing("Crate", "Untagged", layers::kThrowable));
  EXPECT_EQ(c.counter->Counting_objects, 1);
  EXPECT_EQ(c.label->text, "") << "the label was let go";
}

// Count_Length runs down from the path's size: with three waypoints, 3 means heading for the
// first, 2 for the second and 1 for the last, after which it returns to 3.
TEST(Cat, WalksItsLoopForEverWithItsWalkCyclePlaying) {
  WatchedHouse house;
  Object& o = house.world.create_object("Cat");
  auto& clips = o.add_component<ClipPlayer>();
  auto& cat = o.add_component<Cat>();
  cat.Walk = house.asset<AnimationClip>("cat_walk");
  clips.clip = cat.Walk;
  cat.IsCat = true;
  cat.Speed = 2.0f;
  const glm::vec3 corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
  for (const glm::vec3& p : corners) {
    Object& w = house.world.create_object("Waypoint");
    w.transform().set_position(p);
    cat.Dino_Path.emplace_back(&w);
  }
  house.step();
  EXPECT_FLOAT_EQ(clips.speed_of("cat_walk"), kCatWalkSpeed);
  // Waypoint 0 is underfoot (closer than 1.0): on to waypoint 1, then 2, then round again.
  EXPECT_EQ(cat.Count_Length, 2);
  // At speed 2 the cat can cover 4 units in this time, enough for the 3 units that bring it within
  // 1.0 of waypoint 1.
  house.run(2.0);
  EXPECT_EQ(cat.Count_Length, 1) << "waypoint 1 reached a metre short of it: on to the last";
  house.run(1.5);
  EXPECT_EQ(cat.Count_Length, 3) << "the last reached: back to the first, no lap counted";
  EXPECT_LT(glm::distance(o.transform().position(), corners[2]), 2.0f);
  EXPECT_TRUE(clips.is_playing("cat_walk"));
}

// IsCat keeps its default here, which selects the other walk speed. The empty path must be
// tolerated for a whole second of frames.
TEST(Cat, AnotherAnimalWalksItsCycleSlower) {
  WatchedHouse house;
  Object& o = house.world.create_object("Dino");
  auto& clips = o.add_component<ClipPlayer>();
  auto& cat = o.add_component<Cat>();
  cat.Walk = house.asset<AnimationClip>("cat_walk");
  clips.clip = cat.Walk;
  house.step();
  EXPECT_FLOAT_EQ(clips.speed_of("cat_walk"), kAnimalWalkSpeed);
  house.run(1.0);
  EXPECT_EQ(o.transform().position(), glm::vec3(0.0f)) << "no path: it stays";
}

}  // namespace
}  // namespace hb
