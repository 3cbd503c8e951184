// Registers the catch replay's view component.
#pragma once

namespace hb {

class Registry;

void register_replay_types(Registry& registry);

}  // namespace hb
