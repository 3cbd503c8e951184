// Registers the menu folder's component types (the main menu, the splash, the loading bar)
// with their scene fields and bound operations. A second call does nothing.
// May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_menu_types(Registry& registry);

}  // namespace hb
