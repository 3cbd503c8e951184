// Registers the advert folder's component types (the advert controller and the SDK
// initialiser) with their settings and bound operations. A second call does nothing.
// May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_ads_types(Registry& registry);

}  // namespace hb
