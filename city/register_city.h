// Registers the city folder's component types (the city controller and the city level
// selection) with their scene fields and bound operations. A second call does nothing.
// May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_city_types(Registry& registry);

}  // namespace hb
