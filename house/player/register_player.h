// Registers the house player's component types (Door, Game_controller, CollectableScript,
// weaponChanger) with their scene fields and bound operations. May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_player_types(Registry& registry);

}  // namespace hb
