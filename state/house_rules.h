// What makes one house play differently from another, by house number: which tool buttons
// follow what the player owns, where locked doors offer the pick lock, where a thrown banana
// spills oil, where a thrown object knocks the owner out, which houses run a countdown. Every
// component that asks "which house is this" asks here, so the houses and the code agree.
// The house number is the loaded scene's build index. A test scene outside the catalogue
// (build index -1) may carry a HouseRulesStandIn to play under rules of its own; a catalogued
// house never can. May touch: the World's objects (reads only).
#pragma once

#include <array>

#include "platform/core/component.h"

namespace hb {

struct HouseRules {
  bool night_vision_follows_ownership = false;  // the night-vision button locked until owned
  bool pick_lock_follows_ownership = false;     // the pick-lock button locked until owned
  bool pick_lock_at_doors = false;              // locked automatic doors offer the pick lock
  bool oil_spill = false;                       // a thrown banana leaves an oil spill
  bool strike = false;                          // a thrown object knocks the owner out of his patrol
  bool search_waits_for_explosion = false;      // a failed search leaves him standing until the blast
  bool countdown = false;                       // the objective script runs a countdown
  bool main_door_arms_exit = false;             // the owner's main door switches the exit on
  friend bool operator==(const HouseRules&, const HouseRules&) = default;
};

namespace house_rules_table {

constexpr HouseRules none{};

constexpr HouseRules make(int house) {
  HouseRules r;
  r.night_vision_follows_ownership = house == 6 || house == 8 || house == 14;
  r.pick_lock_at_doors = house == 3 || house == 5 || house == 10 || house == 12;
  // House 15 locks its button by ownership too, but never offers it at a door.
  r.pick_lock_follows_ownership = r.pick_lock_at_doors || house == 15;
  r.oil_spill = house == 13;
  r.strike = house == 4;
  r.search_waits_for_explosion = house == 8 || house == 13;
  r.countdown = house == 8 || house == 13;
  r.main_door_arms_exit = house == 1;
  return r;
}

// Index 0 is the menu and has no house rules.
constexpr std::array<HouseRules, 16> kByHouse = [] {
  std::array<HouseRules, 16> table{};
  for (int house = 1; house < 16; ++house) table[static_cast<std::size_t>(house)] = make(house);
  return table;
}();

}  // namespace house_rules_table

// The rules of house number `house`; no rules outside 1..15.
constexpr const HouseRules& house_rules(int house) {
  if (house < 1 || house >= static_cast<int>(house_rules_table::kByHouse.size())) return house_rules_table::none;
  return house_rules_table::kByHouse[static_cast<std::size_t>(house)];
}

// The rules of the loaded scene: its house's row, or a test scene's stand-in.
const HouseRules& house_rules(const World& world);

// A test house's own rules. Only heeded in a scene that is not a catalogued house.
class HouseRulesStandIn : public Component, public HouseRules {};

}  // namespace hb
