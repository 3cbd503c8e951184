// Registers the user-interface component types with their scene fields and operations.
#pragma once

#include "platform/core/registry.h"

namespace hb {

// Safe to call more than once (every test binary's fixtures do); later calls change nothing.
void register_ui_types(Registry& registry);

}  // namespace hb
