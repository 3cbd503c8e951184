// Registers the house opponents' component types (Neighbour_controller, Searching_forPlayer,
// Neighbour_animationController) with their scene fields. May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_opponent_types(Registry& registry);

}  // namespace hb
