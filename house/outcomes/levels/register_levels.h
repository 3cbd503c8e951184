// Registers the houses' plot scripts (houses 2 to 15) with their scene fields. A second call
// does nothing. May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_level_types(Registry& registry);

}  // namespace hb
