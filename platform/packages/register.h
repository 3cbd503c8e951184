// Registers the platform packages' component types: joystick, compass markers, tween.
#pragma once

#include "platform/core/registry.h"

namespace hb {

// Safe to call more than once; later calls change nothing.
void register_package_types(Registry& registry);

}  // namespace hb
