// The house rules: each rule names exactly its houses, and only a scene outside the
// catalogue may bring rules of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "state/house_rules.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb::test {
namespace {

// Pins down which houses have which rule, and when a scene may replace the rules. The first test
// reads the flags by house number; the second loads scenes by build index and asks house_rules for
// the world's rules, with and without a HouseRulesStandIn.
TEST(HouseRules, EachRuleHoldsInItsHousesOnly) {
  struct Rule {
    std::string name;
    bool HouseRules::*flag;
    std::set<int> houses;
  };
  const std::vector<Rule> rules = {
      {"night vision", &HouseRules::night_vision_follows_ownership, {6, 8, 14}},
      {"pick-lock button", &HouseRules::pick_lock_follows_ownership, {3, 5, 10, 12, 15}},
      {"pick lock at doors", &HouseRules::pick_lock_at_doors, {3, 5, 10, 12}},
      {"oil", &HouseRules::oil_spill, {13}},
      {"strike", &HouseRules::strike, {4}},
      {"search waits for the blast", &HouseRules::search_waits_for_explosion, {8, 13}},
      {"countdown", &HouseRules::countdown, {8, 13}},
      {"main door arms the exit", &HouseRules::main_door_arms_exit, {1}},
  };
  for (const Rule& rule : rules) {
    // Runs past both ends of houses 1 to 15, so numbers outside the catalogue must have these
    // flags off.
    for (int house = -1; house <= 17; ++house) {
      EXPECT_EQ(house_rules(house).*rule.flag, rule.houses.count(house) > 0) << rule.name << ", house " << house;
    }
  }
}

struct SceneWorld : TestWorld {
  void load(int build_index) {
    world.request_scene_load({build_index, "Scene"}, [](World&) { return true; });
    WorldDriver(world).flush_scene_load();
  }
};

TEST(HouseRules, AStandInCountsOnlyInASceneOutsideTheCatalogue) {
  for (const int build_index : {-1, 2, 13}) {
    SceneWorld s;
    s.load(build_index);
    auto& stand_in = s.world.create_object("Rules").add_component<HouseRulesStandIn>();
    stand_in.oil_spill = true;
    stand_in.pick_lock_at_doors = true;
    const HouseRules& rules = house_rules(s.world);
    EXPECT_EQ(rules.pick_lock_at_doors, build_index == -1) << "build index " << build_index;
    EXPECT_EQ(rules.oil_spill, build_index == -1 || build_index == 13) << "build index " << build_index;
  }
  SceneWorld bare;
  bare.load(-1);
  EXPECT_EQ(house_rules(bare.world), HouseRules{});
}

}  // namespace
}  // namespace hb::test
