// What `housebreak sim --dump` prints at the end of a run: the preference store as one JSON
// object (key to int or string), and the scene tree with every object's name, tag, layer,
// active flag, world position and rotation, and its components' registered fields.
// May touch: nothing (reads the world and the store).
#pragma once

#include "platform/services/prefs.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace hb::app::sim {

// Keys in the order written, so an object reads name first and children last.
using DumpJson = nlohmann::ordered_json;

DumpJson dump_prefs(const Prefs& prefs);
// Roots in creation order, children in tree order; "active" is the object's own flag.
DumpJson dump_tree(const World& world);

}  // namespace hb::app::sim
