/*
 * Registers the types the plot scripts need in one pass, bases ahead of the scripts that inherit
 * from them. A repeated call is recognised by the first type's name and returns early.
 */
#include "house/outcomes/levels/register_levels.h"

#include "house/outcomes/levels/countdown_plot.h"
#include "house/outcomes/levels/level10_manager.h"
#include "house/outcomes/levels/level11_manager.h"
#include "house/outcomes/levels/level12_manager.h"
#include "house/outcomes/levels/level13_manager.h"
#include "house/outcomes/levels/level14_manager.h"
#include "house/outcomes/levels/level15_manager.h"
#include "house/outcomes/levels/level2.h"
#include "house/outcomes/levels/level3_manager.h"
#include "house/outcomes/levels/level4_manager.h"
#include "house/outcomes/levels/level5_manager.h"
#include "house/outcomes/levels/level6_manager.h"
#include "house/outcomes/levels/level7_manager.h"
#include "house/outcomes/levels/level8_manager.h"
#include "house/outcomes/levels/level9_manager.h"
#include "house/outcomes/levels/level_script.h"
#include "platform/core/registry.h"

namespace hb {

void register_level_types(Registry& registry) {
  // LevelScript is the first type registered below, so finding its name stands for the whole set.
  // Moving it or renaming it means changing this test as well.
  if (registry.find("LevelScript")) return;  // the app and a test fixture may both ask
  // The shared fields first: each house's script takes them over.
  LevelScript::register_fields(registry);
  // Has to come before Level8_Manager, which names CountdownPlot as its base.
  CountdownPlot::register_fields(registry);
  // A new house's script needs its own call in this list, placed after the base it inherits from.
  Level2::register_type(registry);
  Level3_Manager::register_type(registry);
  Level4_manager::register_type(registry);
  Level5_manager::register_type(registry);
  Level6_manager::register_type(registry);
  Level7_manager::register_type(registry);
  Level8_Manager::register_type(registry);
  Level9_Manager::register_type(registry);
  Level10_manager::register_type(registry);
  Level11_manager::register_type(registry);
  Level12_manager::register_type(registry);
  Level13_Manager::register_type(registry);
  Level14_manager::register_type(registry);
  Level15_manager::register_type(registry);
}

}  // namespace hb
