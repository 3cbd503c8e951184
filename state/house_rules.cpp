// The loaded scene's house rules (see house_rules.h).
#include "state/house_rules.h"

#include "platform/core/world.h"
#include "state/scene_catalogue.h"

namespace hb {

const HouseRules& house_rules(const World& world) {
  const int house = world.scene().build_index;
  if (is_house(house)) return house_rules(house);
  // Only scenes loaded by file get here, so the search costs the shipped houses nothing.
  if (const auto* stand_in = world.find_first<HouseRulesStandIn>()) return *stand_in;
  return house_rules(house);
}

}  // namespace hb
