// Registers the component types of the game-state folder with the registry, so scenes can
// place them and bindings can call their operations. A second call does nothing. May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_state_types(Registry& registry);

}  // namespace hb
