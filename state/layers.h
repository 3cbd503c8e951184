// The physics layers a house scene must honour: every scene, prefab and component that sorts
// objects by layer reads them from here, so a level and the code that probes it agree.
#pragma once

namespace hb::layers {

inline constexpr int kThrowable = 9;       // loose objects the player can carry and throw
inline constexpr int kHingedDoor = 10;     // doors opened with the open button
inline constexpr int kMainGate = 11;       // the house's main gate
inline constexpr int kPeekPoint = 13;      // where the player peeks through
inline constexpr int kValuable = 18;       // loot, each with a CollectableScript
inline constexpr int kAutomaticDoor = 19;  // leaves of doors that open when looked at

}  // namespace hb::layers
