// The second meter: its segments filling from the last backwards, its two buttons, and the
// time-away refill DataMaster pays from the quit stamp, on a world with a settable clock.
#include <string>

#include <gtest/gtest.h>

#include "platform/services/clock.h"
#include "rewards/data_master.h"
#include "rewards/energy_bar.h"
#include "state/moments.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

// A world with one EnergyBar and its five segments. StartEnergy is set in advance so that the
// first-run fill does not overwrite the values a test stores.
struct Meter : test::TestWorld {
  EnergyBar* bar = nullptr;
  std::vector<Object*> segments;

  Meter() {
    prefs.set_int("StartEnergy", 1);
    Object& root = world.create_object("Rested");
    for (int i = 0; i < 5; ++i) segments.push_back(&world.create_object("Segment" + std::to_string(i), &root));
    bar = &root.add_component<EnergyBar>();
    // The bar receives the segments in the order 0 to 4, the same order in which shown() prints
    // them.
    for (Object* s : segments) bar->Energyfiller.push_back(s);
  }
  // One character per segment, segment 0 first: "...##" means that segments 3 and 4 are lit, an
  // energy of 2.
  std::string shown() {
    std::string s;
    for (Object* o : segments) s += o->active_self() ? '#' : '.';
    return s;
  }
};

TEST(SecondMeter, SegmentsFillFromTheLastBackwards) {
  struct Case {
    int energy;
    const char* shown;
  };
  Meter m;
  // All cases run on the same meter, so their order counts. The 3 has to come just before 7 and
  // -2, whose expected picture is the one that 3 left behind.
  for (const Case c : {Case{5, "#####"}, Case{4, ".####"}, Case{2, "...##"}, Case{1, "....#"}, Case{0, "....."},
                       Case{-1, "....."}, Case{3, "..###"}, Case{7, "..###"}, Case{-2, "..###"}}) {
    m.prefs.set_int("Energy", c.energy);
    m.frames(1);
    EXPECT_EQ(m.shown(), c.shown) << c.energy << " (values outside -1..5 leave the segments as they were)";
  }
}

TEST(SecondMeter, TheFirstRunFillsItAndTheButtonsStepWithinItsRange) {
  Meter m;
  // Undoes the fixture's setting, so that the first frame performs the first-run fill.
  m.prefs.delete_key("StartEnergy");
  m.frames(1);
  EXPECT_EQ(m.prefs.get_int("Energy"), 5);
  EXPECT_EQ(m.prefs.get_int("StartEnergy"), 1);
  m.bar->IncreaseEnergy();
  EXPECT_EQ(m.prefs.get_int("Energy"), 5) << "never above five";
  // Seven presses from 5: the sixth reaches the lower limit of -1 and the seventh changes nothing.
  for (int expected : {4, 3, 2, 1, 0, -1, -1}) {
    m.bar->DecreaseEnergy();
    EXPECT_EQ(m.prefs.get_int("Energy"), expected);
  }
  m.bar->IncreaseEnergy();
  EXPECT_EQ(m.prefs.get_int("Energy"), 0) << "from -1 the next step is 0";
}

struct TimeAway : test::TestWorld {

  // Stores a quit stamp the given number of seconds in the past. A negative number puts it ahead
  // of the clock.
  void quit_seconds_ago(double seconds) {
    LocalMoment then = clock.now();
    then.utc_ticks -= static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond));
    prefs.set_string("sysString", moments::write_packed(then));
  }
  // The meter and the stamp must be stored before this call, as the refill runs within the single
  // frame after the component is added.
  int energy_after_start() {
    world.create_object("TimeAway").add_component<DataMaster>();
    frames(1);
    return prefs.get_int("Energy");
  }
};

TEST(TimeAwayRefill, PaysByHowLongTheGameWasClosed) {
  struct Case {
    double away;
    int energy;
    int after;
  };
  // Each block reads the meter afresh: 2500 s with 1 makes 2, then 3, then 5; with 3, 4 then 5.
  for (const Case c : {Case{2500, 1, 5}, Case{2500, 3, 5}, Case{2500, -1, 3}, Case{1500, 0, 1}, Case{999, 2, 2},
                       Case{3500, 0, 5}, Case{4500, -1, 5}, Case{6000, -1, 5}, Case{2500, 5, 5},
                       Case{-7200, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.away) + " s away with " + std::to_string(c.energy));
    // A new world for each row, so no row inherits the meter or the stamp of another. 999 s is too
    // short for a bar, 1500 s pays one, and -7200, a stamp two hours ahead, pays nothing.
    TimeAway t;
    t.prefs.set_int("Energy", c.energy);
    t.quit_seconds_ago(c.away);
    EXPECT_EQ(t.energy_after_start(), c.after);
  }
}

TEST(TimeAwayRefill, AFirstRunOrAStampThatIsNotANumberPaysNothing) {
  for (const char* stamp : {"", "yesterday", "12abc", "5249536723483938808"}) {
    SCOPED_TRACE(stamp);
    TimeAway t;
    t.prefs.set_int("Energy", 1);
    // The empty entry leaves the key unset and so plays the first run. The last entry is all
    // digits but has no minus sign, unlike a packed local moment.
    if (*stamp) t.prefs.set_string("sysString", stamp);
    EXPECT_EQ(t.energy_after_start(), 1);
  }
}

TEST(TimeAwayRefill, QuittingStoresNowAsAPackedLocalMoment) {
  TimeAway t;
  t.clock.set_offset_minutes(120);
  t.world.create_object("TimeAway").add_component<DataMaster>();
  t.frames(1);
  WorldDriver(t.world).application_quit();
  const std::string stored = t.prefs.get_string("sysString");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.front(), '-') << "a local moment has the top bit set";
  // The offset is handed in separately and must match the clock's 120 minutes, or the UTC ticks
  // compared below would differ.
  const auto back = moments::read_packed(stored, 120);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->utc_ticks, t.clock.now().utc_ticks);
}

}  // namespace
}  // namespace hb
