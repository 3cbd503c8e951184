// Registers the rewards folder's component types (the energy gate, the hourly refill, the
// second meter and its time-away refill) with their fields and bound operations. A second
// call does nothing. May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_rewards_types(Registry& registry);

}  // namespace hb
