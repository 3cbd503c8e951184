// The object names and tags the game's components look objects up by. Scenes, prefabs and
// the plan tool must give their objects exactly these names and tags; the components ask
// here rather than spelling them again. May touch: nothing.
#pragma once

#include <array>
#include <string_view>

namespace hb::names {

// Tags.
inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kNeighbourTag = "Neighbour";
inline constexpr std::string_view kDogTag = "dog";
inline constexpr std::string_view kBananaTag = "Banana";
inline constexpr std::string_view kOilTag = "Oil";
inline constexpr std::string_view kExplosiveTag = "Explosivee";  // two e, as the houses have it
inline constexpr std::string_view kFloorNumberTag = "Floor_Number";
inline constexpr std::string_view kExitTag = "Clear_object";
inline constexpr std::string_view kBusTag = "Bus";
inline constexpr std::string_view kTukTukTag = "Tuk_Tuk";
// The city crimes' targets: a locked door or lock, a victim, a window, the documents.
inline constexpr std::string_view kItemTag = "item";
inline constexpr std::string_view kWomenTag = "Women";
inline constexpr std::string_view kWindowTag = "window";
inline constexpr std::string_view kDocTag = "doc";

// Objects.
inline constexpr std::string_view kPlayerName = "Player";
inline constexpr std::string_view kDogName = "Dog";
inline constexpr std::string_view kWhiteHatsName = "White_Hats";
inline constexpr std::string_view kRectBoxName = "RectBox";
inline constexpr std::string_view kOwnSwingDoorName = "door_3";  // the hinged door with its own controllers
inline constexpr std::string_view kLiftButtonName = "liftButton";
inline constexpr std::string_view kLiftInnerButtonName = "lift inner button";
inline constexpr std::string_view kUpperLiftButtonName = "upperLiftButton";

// The volumes behind hinged doors that close them, in the order of their close controllers.
inline constexpr std::array<std::string_view, 4> kDoorCloserNames{"Door0", "Door01", "Door02", "Door03"};
// The storey volumes, floor 1 first.
inline constexpr std::array<std::string_view, 4> kFloorNames{"Floor_1", "Floor_2", "Floor_3", "Floor_4"};

// The close controller a closing volume uses (0..3), or -1 for any other name.
constexpr int door_closer_index(std::string_view name) {
  for (std::size_t i = 0; i < kDoorCloserNames.size(); ++i) {
    if (kDoorCloserNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// The floor a storey volume stands for (1..4), or 0 for any other name.
constexpr int floor_number(std::string_view name) {
  for (std::size_t i = 0; i < kFloorNames.size(); ++i) {
    if (kFloorNames[i] == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace hb::names
