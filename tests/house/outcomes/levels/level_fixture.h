// A small house for the plot scripts: the player controller, the neighbour's three
// components and the clear path only as flags (switched off, so nothing but the script moves
// them), a patrol of waypoints whose target the test sets, and the fail path live. The script
// under test is added on its own object by `add_script`; nothing starts before the first frame.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "house/opponents/neighbour_animation_controller.h"
#include "house/opponents/neighbour_controller.h"
#include "house/opponents/out_side_house.h"
#include "house/opponents/searching_for_player.h"
#include "house/outcomes/level_cleared.h"
#include "house/outcomes/level_failed.h"
#include "house/outcomes/levels/level_script.h"
#include "house/outcomes/levels/register_levels.h"
#include "house/player/game_controller.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/core/registry.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb::test::levels {

inline constexpr float kFrame = 0.125f;  // exact in binary, so waits land on frames

struct PlotHouse : TestWorld {
  MemoryAnalytics& analytics = world.add_service<MemoryAnalytics>();
  Game_controller* gc = nullptr;
  Neighbour_controller* nc = nullptr;
  Searching_forPlayer* search = nullptr;
  Neighbour_animationController* anim = nullptr;
  Level_cleared* cleared = nullptr;
  Level_failed* failed = nullptr;
  Object* exit = nullptr;
  Object* failed_panel = nullptr;
  Object* script_object = nullptr;
  OutSideHouse* counter = nullptr;  // the outdoor counter, only its count takes part

  explicit PlotHouse(int house, int waypoints = 30) {
    register_level_types(Registry::instance());
    world.request_scene_load({house, "House" + std::to_string(house)}, [](World&) { return true; });
    WorldDriver(world).flush_scene_load();
    Object& player = world.create_object("Player");
    gc = &player.add_component<Game_controller>();
    gc->set_enabled(false);
    Object& neighbour = world.create_object("Neighbour");
    nc = &neighbour.add_component<Neighbour_controller>();
    search = &neighbour.add_component<Searching_forPlayer>();
    anim = &neighbour.add_component<Neighbour_animationController>();
    for (Component* c : {static_cast<Component*>(nc), static_cast<Component*>(search), static_cast<Component*>(anim)}) {
      c->set_enabled(false);
    }
    for (int i = 0; i < waypoints; ++i) nc->Neighbour_Path.push_back(&world.create_object("Waypoint" + std::to_string(i)));
    heading_for(0);
    Object& outcomes = world.create_object("Outcomes");
    cleared = &outcomes.add_component<Level_cleared>();
    cleared->set_enabled(false);
    exit = &world.create_object("Exit");
    exit->set_active(false);
    cleared->clear_collider = exit;
    Object& fail_object = world.create_object("Fail");
    failed = &fail_object.add_component<Level_failed>();
    failed_panel = &world.create_object("FailedPanel");
    failed_panel->set_active(false);
    failed->Failed_panel = failed_panel;
    Object& yard = world.create_object("Yard");
    counter = &yard.add_component<OutSideHouse>();
    counter->set_enabled(false);
    script_object = &world.create_object("Plot");
  }

  template <class Script>
  Script& add_script() {
    auto& script = script_object->add_component<Script>();
    script.Game_Controls = gc;
    script.Neighbour_Controls = nc;
    script.Search_Player = search;
    script.Anim_Neighbour = anim;
    script.Level_Clear = cleared;
    script.Level_Fail = failed;
    script.OutSide_House = counter;
    return script;
  }

  Object& object(const std::string& name, bool active = false) {
    Object& o = world.create_object(name);
    o.set_active(active);
    return o;
  }

  // The neighbour walks toward waypoint `target` (the script reads length - Count_Length).
  void heading_for(int target) { nc->Count_Length = static_cast<int>(nc->Neighbour_Path.size()) - target; }

  // One frame; reports whether the script asked for a search in it (the searcher is off, so
  // the request stays until the test takes it).
  bool searched_in_frame() {
    search->ShouldSearchfor_palyer = false;
    step();
    return search->ShouldSearchfor_palyer;
  }

  void step(int n = 1) { frames(n, kFrame); }
  void run(double s) { step(static_cast<int>(s / kFrame + 0.5)); }
  // Real seconds of whole frames until `done` holds (at most `limit`), counted from before the
  // first of them: a change the test has just made is seen in that first frame.
  template <class Done>
  double seconds_until(Done done, double limit = 60) {
    const double t0 = world.time().real_time;
    while (!done() && world.time().real_time - t0 < limit) step();
    return world.time().real_time - t0;
  }
  bool lost() const { return failed_panel->active_self(); }
  bool won() const { return gc->MissionAccomplished; }
};

}  // namespace hb::test::levels
