// Developer aids the window's debug overlay (F3) offers as buttons: a bound operation of the
// first live component of a registered type, called with no argument (the menu's "cash to
// 1000", say). They are never on a player's screen; the executable chooses the list.
// May touch: the world's objects (reads) and the registry.
#pragma once

#include <string>
#include <vector>

namespace hb {

class World;

struct DeveloperAction {
  std::string label;      // what the overlay's button says
  std::string component;  // a registered component type
  std::string op;         // one of its operations without an argument
};

// Calls the action on the first active component of its type, in tree order; false when there
// is none, or the type has no such operation without an argument.
bool run_developer_action(World& world, const DeveloperAction& action);

}  // namespace hb
