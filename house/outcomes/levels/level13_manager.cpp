/*
 * Extends the countdown plot through its two hooks: each runs the base step first and then adds
 * its own change, while latches and timing stay with the base.
 */
#include "house/outcomes/levels/level13_manager.h"

#include "house/opponents/searching_for_player.h"
#include "platform/core/registry.h"

namespace hb {

void Level13_Manager::on_spotted() {
  CountdownPlot::on_spotted();
  if (Character_WhenSlipped) Character_WhenSlipped->set_active(false);
}

void Level13_Manager::on_fall() {
  CountdownPlot::on_fall();
  if (Search_Player) Search_Player->Distance_SearchPlayer = false;
}

void Level13_Manager::register_type(Registry& registry) {
  registry.add<Level13_Manager>("Level13_Manager").inherit<CountdownPlot>();
}

}  // namespace hb
