// The door-closing and floor volume names that the player and the neighbour read alike.
#include <string_view>

#include <gtest/gtest.h>

#include "state/object_names.h"

namespace hb {
namespace {

// The match is exact, case and length included: "Door0" gives 0, but "Door00", "Door1" and "Door01
// " all give -1.
TEST(DoorFloorNames, CloserIndexByVolumeName) {
  const struct {
    std::string_view name;
    int index;
  } cases[] = {{"Door0", 0}, {"Door01", 1}, {"Door02", 2}, {"Door03", 3},
               {"Door00", -1}, {"Door1", -1}, {"Door04", -1}, {"door01", -1}, {"Door01 ", -1}, {"", -1}};
  // The quotes make the empty name and the trailing space visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(names::door_closer_index(c.name), c.index) << '"' << c.name << '"';
}

// A miss gives 0 here, not -1: floors start at 1, whereas 0 is a valid closer index.
TEST(DoorFloorNames, FloorNumberByVolumeName) {
  const struct {
    std::string_view name;
    int floor;
  } cases[] = {{"Floor_1", 1}, {"Floor_2", 2}, {"Floor_3", 3}, {"Floor_4", 4},
               {"Floor_0", 0}, {"Floor_5", 0}, {"floor_1", 0}, {"Floor1", 0}, {"Floor_Number", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(names::floor_number(c.name), c.floor) << '"' << c.name << '"';
}

}  // namespace
}  // namespace hb
