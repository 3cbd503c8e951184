// Registers the ambient scenery's component types (path followers, the waypoint walker,
// rotators, the tilt limiter, the self-removing effect, the camera viewer, the scene loader).
// May touch: the registry only.
#pragma once

namespace hb {

class Registry;

void register_ambient_types(Registry& registry);

}  // namespace hb
