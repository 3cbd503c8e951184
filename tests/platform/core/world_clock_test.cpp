// The world hands out the wall clock: a component reads whatever clock the world was given,
// and a world given none never reads the machine's time.
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/services/clock.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

struct DateReader : Component {
  LocalMoment seen;
  void update() override { seen = world().clock().now(); }
};

TEST(WorldClock, ComponentsReadTheClockTheFixtureSetAndMoves) {
  test::TestWorld t;
  t.clock.set(*parse_iso_moment("2030-02-03T04:05:06Z", 0));
  auto& reader = t.world.create_object("Reader").add_component<DateReader>();
  t.frames(1);
  EXPECT_EQ(to_iso_text(reader.seen), "2030-02-03T04:05:06.0000000+00:00");
  t.clock.advance_seconds(86'400);  // a test moves a day on without waiting for it
  t.frames(1);
  EXPECT_EQ(to_iso_text(reader.seen), "2030-02-04T04:05:06.0000000+00:00");
}

TEST(WorldClock, AWorldGivenNoClockStandsOnAFixedMoment) {
  MemoryPrefs prefs;
  World world(prefs);
  EXPECT_EQ(world.clock().now(), FixedClock().now());
}

}  // namespace
}  // namespace hb
