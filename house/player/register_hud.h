// Registers the HUD, the small scene components of a house and the mission panels.
#pragma once

namespace hb {

class Registry;

void register_hud_types(Registry& registry);

}  // namespace hb
