// Registers the house's watchers and counters (Dog, turnDog, dogTriggerHandler,
// Dog_Lookaround, cctvDetector, OutSideHouse, Cat) with their scene fields.
// May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_watcher_types(Registry& registry);

}  // namespace hb
