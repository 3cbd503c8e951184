// The names house scenes give their door-closing volumes and floor volumes, and what each
// stands for: the player and the neighbour both read them when they enter a volume.
// May touch: nothing.
#pragma once

#include <string_view>

namespace hb {

// "Door0", "Door01", "Door02", "Door03": the index of the close controller the volume uses,
// or -1 for any other name.
inline int closer_index(std::string_view name) {
  if (name == "Door0") return 0;
  if (name == "Door01") return 1;
  if (name == "Door02") return 2;
  if (name == "Door03") return 3;
  return -1;
}

// "Floor_1" to "Floor_4": the floor's number, or 0 for any other name.
inline int floor_number(std::string_view name) {
  if (name == "Floor_1") return 1;
  if (name == "Floor_2") return 2;
  if (name == "Floor_3") return 3;
  if (name == "Floor_4") return 4;
  return 0;
}

}  // namespace hb
