// The path followers (the vehicles, the plane, the bridge animal): the loop order, the wide
// arrival, a one-entry path and the scene fields of the three classes.
#include <vector>

#include <gtest/gtest.h>

#include "ambient/dino_movethrough_bridge.h"
#include "ambient/plane_movement.h"
#include "ambient/register_ambient.h"
#include "ambient/vehicle.h"
#include "platform/core/registry.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Puts followers on short paths, steps the world in eighth-second frames and compares their
// positions and Count_Length with distances worked out by hand. Count_Length is the loop's state:
// it starts at the path's length and counts down, so the target's index is the length minus the
// count. On a path of three, 3 means point 0, 2 means point 1 and 1 means point 2; reaching 0 sets
// it back to 3.
constexpr float kDt = 0.125f;

TEST(PathFollower, RunsItsLoopInOrderTakingEachPointWithinThree) {
  test::TestWorld w;
  auto& bus = w.world.create_object("Bus").add_component<Vehicle>();
  bus.Dino_Path = {{10, 0, 0}, {10, 0, 20}, {0, 0, 20}};
  bus.Speed = 4.0f;
  w.frames(1, kDt);
  EXPECT_EQ(bus.Count_Length, 3);
  // 10 m at 4 m/s, taken at 3 m short: after 1.75 s.
  w.frames(13, kDt);
  EXPECT_EQ(bus.Count_Length, 3);
  // Each frame covers 0.5 m, so the 14 frames so far leave the bus 3 m from the point; the switch
  // must show within the next two.
  w.frames(2, kDt);
  EXPECT_EQ(bus.Count_Length, 2);
  const float short_of = glm::distance(bus.transform().position(), glm::vec3(10, 0, 0));
  EXPECT_LT(short_of, 3.0f);
  EXPECT_GT(short_of, 2.0f) << "it turns off before it reaches the point";
  // Round the loop twice: the countdown runs 2, 1, then back to 3 (point 0), and so on.
  std::vector<int> counts{bus.Count_Length};
  // Only changes of the count are noted. 400 frames are 50 s, or 200 m at 4 m/s, against about 52
  // m round the three points, so six changes fit easily.
  for (int i = 0; i < 400; ++i) {
    w.frames(1, kDt);
    if (bus.Count_Length != counts.back()) counts.push_back(bus.Count_Length);
  }
  ASSERT_GE(counts.size(), 6u);
  EXPECT_EQ(std::vector<int>(counts.begin(), counts.begin() + 6), (std::vector<int>{2, 1, 3, 2, 1, 3}));
}

TEST(PathFollower, OneEntryPathIsReachedAndStaysTheTarget) {
  test::TestWorld w;
  auto& plane = w.world.create_object("Plane").add_component<Plane_movement>();
  plane.Dino_Path = {{0, 0, 5}};
  plane.Speed = 10.0f;
  w.frames(1, kDt);
  // Nine frames at 1.25 m each could cover 11.25 m, over twice the distance, so an overshoot would
  // show.
  w.frames(8, kDt);
  EXPECT_EQ(plane.Count_Length, 1) << "reached, counted down to 0 and reset to the length";
  EXPECT_NEAR(glm::distance(plane.transform().position(), glm::vec3(0, 0, 5)), 0.0f, 1e-4f) << "it stays there";
}

TEST(PathFollower, EmptyPathStaysPut) {
  test::TestWorld w;
  auto& dino = w.world.create_object("Dino").add_component<Dino_MovethroughBridge>();
  // A speed is set so that standing still can only come from the empty path.
  dino.Speed = 3.0f;
  w.frames(4, kDt);
  EXPECT_EQ(dino.Count_Length, 0);
  EXPECT_EQ(dino.transform().position(), glm::vec3(0.0f));
}

TEST(PathFollower, EveryFollowerStepsOnceAFrameAndOnlyWhileItRuns) {
  test::TestWorld w;
  std::vector<Vehicle*> buses;
  for (int i = 0; i < 11; ++i) {  // more than one batch of eight, and a straggler
    auto& bus = w.world.create_object("Bus").add_component<Vehicle>();
    bus.Dino_Path = {{static_cast<float>(i), 0, 100}};
    bus.Speed = 8.0f;
    bus.transform().set_position({static_cast<float>(i), 0, 0});
    buses.push_back(&bus);
  }
  // Two ways of not running: the component switched off on bus 3, its whole object inactive on bus
  // 7.
  buses[3]->set_enabled(false);
  buses[7]->object().set_active(false);
  w.frames(2, kDt);
  for (int i = 0; i < 11; ++i) {
    const float z = buses[static_cast<std::size_t>(i)]->transform().position().z;
    EXPECT_FLOAT_EQ(z, (i == 3 || i == 7) ? 0.0f : 2.0f) << "bus " << i << ": 8 m/s for two frames";
  }
  // Bus 0 is the first one added, so its removal tests the others' bookkeeping; its pointer in the
  // vector must not be used after this.
  w.world.destroy(buses[0]->object());
  w.frames(1, kDt);
  EXPECT_FLOAT_EQ(buses[1]->transform().position().z, 3.0f) << "a removed follower leaves the rest going";
}

TEST(PathFollower, EachClassIsRegisteredWithThePathFields) {
  Registry& registry = Registry::instance();
  register_ambient_types(registry);
  for (const char* name : {"Vehicle", "Plane_movement", "Dino_MovethroughBridge"}) {
    // Asserted rather than expected, because the inner loop dereferences the type.
    const TypeInfo* type = registry.find(name);
    ASSERT_NE(type, nullptr) << name;
    for (const char* field : {"Dino_Path", "Speed", "Count_Length"}) {
      EXPECT_NE(type->field(field), nullptr) << name << "." << field;
    }
  }
}

}  // namespace
}  // namespace hb
