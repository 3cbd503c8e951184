// Registers the outcome folder's component types (the level timer, the two fail paths, the
// loot controller and the mission-accomplished sequence) with their scene fields and bound
// operations. A second call does nothing. May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_outcome_types(Registry& registry);

}  // namespace hb
