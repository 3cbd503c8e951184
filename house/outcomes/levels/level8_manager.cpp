/*
 * Registers the script under its name with CountdownPlot as its base, adding no fields.
 */
#include "house/outcomes/levels/level8_manager.h"

#include "platform/core/registry.h"

namespace hb {

void Level8_Manager::register_type(Registry& registry) {
  registry.add<Level8_Manager>("Level8_Manager").inherit<CountdownPlot>();
}

}  // namespace hb
