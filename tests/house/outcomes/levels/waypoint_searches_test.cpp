// The searches a plot script asks for along the owner's patrol: one per departure toward a
// listed waypoint, none where the list already agrees with the latch, whatever the number of
// frames he spends walking toward each waypoint.
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "house/outcomes/levels/level12_manager.h"
#include "house/outcomes/levels/level2.h"
#include "house/outcomes/levels/level3_manager.h"
#include "house/outcomes/levels/level4_manager.h"
#include "house/outcomes/levels/level6_manager.h"
#include "house/outcomes/levels/level7_manager.h"
#include "tests/house/outcomes/levels/level_fixture.h"

namespace hb::test::levels {
namespace {

// Walks whole laps, three frames toward each waypoint, and lists the targets searched at.
std::vector<int> searches_over_laps(PlotHouse& house, int laps) {
  std::vector<int> at;
  const int length = static_cast<int>(house.nc->Neighbour_Path.size());
  for (int lap = 1; lap <= laps; ++lap) {
    house.nc->Loop_Counter = 1;  // house 3's last search waits for lap 2; tested on its own
    for (int target = 0; target < length; ++target) {
      house.heading_for(target);
      for (int frame = 0; frame < 3; ++frame) {
        if (house.searched_in_frame()) at.push_back(target);
      }
    }
  }
  return at;
}

template <class Script>
std::vector<int> searches_of(int house_number, int waypoints, int laps) {
  PlotHouse house(house_number, waypoints);
  auto& script = house.add_script<Script>();
  if constexpr (std::is_same_v<Script, Level3_Manager>) {
    script.Time_re_activateNeighbourChild = 1000;  // the son's wake-up search comes later
  }
  house.step();
  return searches_over_laps(house, laps);
}

TEST(WaypointSearches, EachHouseSearchesWhereItsListsAndLatchSay) {
  using V = std::vector<int>;
  // House 2: latch false, set {4}, clear {8}.
  EXPECT_EQ(searches_of<Level2>(2, 10, 2), (V{4, 8, 4, 8}));
  // House 3: latch true, set {6, 13}, clear {3, 11, 17}; waypoint 3 only on the first lap.
  EXPECT_EQ(searches_of<Level3_Manager>(3, 18, 2), (V{3, 6, 11, 13, 17, 6, 11, 13, 17}));
  // House 4: latch true, set {11, 23, 29}, clear {6, 18}; 29 follows 23 and is passed.
  EXPECT_EQ(searches_of<Level4_manager>(4, 30, 2), (V{6, 11, 18, 23, 6, 11, 18, 23}));
  // Houses 6, 7 and 12: as house 4 with the latch false, so waypoint 6 of the first lap is passed.
  EXPECT_EQ(searches_of<Level6_manager>(6, 30, 2), (V{11, 18, 23, 6, 11, 18, 23}));
  EXPECT_EQ(searches_of<Level7_manager>(7, 30, 2), (V{11, 18, 23, 6, 11, 18, 23}));
  EXPECT_EQ(searches_of<Level12_manager>(12, 30, 2), (V{11, 18, 23, 6, 11, 18, 23}));
}

TEST(WaypointSearches, NoPatrolNoSearch) {
  PlotHouse house(6, 0);
  house.add_script<Level6_manager>();
  house.step();
  EXPECT_FALSE(house.searched_in_frame());
}

}  // namespace
}  // namespace hb::test::levels
