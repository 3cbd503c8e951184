// Which scene holds what: the menu at build index 0, houses 1..15 at their own numbers, the
// city scene by name. Also where the menu's continue action goes. May touch: the Prefs only.
#pragma once

#include <algorithm>
#include <string_view>

#include "platform/services/prefs.h"
#include "state/keys.h"

namespace hb {

inline constexpr int kMainMenuIndex = 0;
inline constexpr std::string_view kMainMenuName = "MainMenu";
inline constexpr int kFirstHouse = 1;
inline constexpr int kLastHouse = 15;
// Always loaded by name; its place in the build list does not matter.
inline constexpr std::string_view kCityModeName = "CityMode";

constexpr bool is_house(int build_index) { return build_index >= kFirstHouse && build_index <= kLastHouse; }

// The build index that continue, new game and play load. A fresh store continues at house 1;
// the 16 stored after the last house is won replays house 15. The clamp keeps the lower end
// at the menu's own index, so a damaged negative value reopens the menu instead of failing.
inline int continue_build_index(const Prefs& prefs) {
  return std::clamp(prefs.get_int(keys::kCompletedLevel, kFirstHouse), kMainMenuIndex, kLastHouse);
}

}  // namespace hb
