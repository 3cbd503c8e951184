// The neighbour's prefab as a house uses it: it checks clean on its own, and in a small scene
// with the player's, the hinged door's and the main gate's prefabs he walks his patrol, plays
// his clips on his figure, opens the hinged door on his way, shuts it from the closer behind
// it, and opens the main gate once, asking for a search as he comes through.
#include <gtest/gtest.h>

#include "app/engine.h"
#include "house/opponents/neighbour_animation_controller.h"
#include "house/opponents/neighbour_controller.h"
#include "house/opponents/register_opponents.h"
#include "house/opponents/searching_for_player.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_loader.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"
#include "hb_build_paths.h"

namespace hb::test {
namespace {

const std::filesystem::path kContent = HB_CONTENT_DIR;
constexpr float kStep = 0.125f;

void register_types() {
  app::register_all_types();
  register_opponent_types(Registry::instance());
}

TEST(NeighbourPrefab, ChecksClean) {
  register_types();
  const SceneDescription prefab = parse_prefab("neighbour", kContent / "prefabs");
  ASSERT_TRUE(prefab.ok()) << prefab.problems.front().text();
  TestWorld tw;
  app::install_asset_loaders(tw.world, kContent);
  const SceneLoadResult built = instantiate_scene(tw.world, prefab, {.verify_only = true});
  EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.problems.front().text());
}

// He starts at the origin heading north (+Z): the hinged door 5 m ahead, its closer at 7 m,
// the main gate at 11 m and his last waypoint beyond it. The player waits far off to the east.
constexpr const char* kScene = R"({
  "scene": "NeighbourHouse",
  "objects": [
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [60, 1, 60] } } ] },
    { "prefab": "player", "position": [25, 0.9, 0] },
    { "prefab": "door_hinged", "name": "Door", "position": [-0.5, 0, 5] },
    { "prefab": "main_gate", "position": [0, 0, 11] },
    { "name": "Patrol",
      "children": [ { "name": "W0", "position": [0, 0.9, 16] }, { "name": "W1", "position": [0, 0.9, -2] } ] },
    { "prefab": "neighbour", "position": [0, 0.9, 0],
      "overrides": { "": {
        "Neighbour_controller": { "Neighbour_Path": [ "Patrol/W0", "Patrol/W1" ], "Close_colliders": "Door/Closers" },
        "Searching_forPlayer": { "Searching_maxtime": 3 } } } }
  ]
})";

struct PrefabHouse {
  TestWorld tw;
  World& world = tw.world;
  Neighbour_controller* nc = nullptr;
  Searching_forPlayer* search = nullptr;
  Neighbour_animationController* anim = nullptr;

  PrefabHouse() {
    register_types();
    app::install_asset_loaders(world, kContent);
    install_physics(world);
    install_animation(world, kContent);
    install_audio(world);
    world.add_service<MemoryAnalytics>();
    world.request_scene_load({2, "House2"}, [](World&) { return true; });
    WorldDriver(world).flush_scene_load();
    const SceneDescription scene = parse_scene_text("neighbour_house.json", kScene, kContent / "prefabs");
    if (!scene.ok()) ADD_FAILURE() << scene.problems.front().text();
    const SceneLoadResult built = instantiate_scene(world, scene);
    if (!built.ok()) ADD_FAILURE() << built.problems.front().text();
    nc = world.find_first<Neighbour_controller>();
    search = world.find_first<Searching_forPlayer>();
    anim = world.find_first<Neighbour_animationController>();
  }
  void step(int n = 1) { tw.frames(n, kStep); }
  Object& at(const char* path) {
    Object* found = world.find_object(path);
    if (!found) throw std::runtime_error(std::string("no object ") + path);
    return *found;
  }
  float z() const { return nc->transform().position().z; }
  // Steps until he is at least this far north (a frame at most per 0.25 m at his 2 m/s).
  void walk_to(float north) {
    for (int i = 0; i < 400 && z() < north; ++i) step();
  }
};

TEST(NeighbourPrefab, WalksHisPatrolAndDealsWithTheDoorsOnHisWay) {
  PrefabHouse h;
  ASSERT_TRUE(h.nc && h.search && h.anim);
  EXPECT_EQ(h.nc->anim_onNeighbour.get(), h.anim);
  EXPECT_EQ(h.search->Neighbour_controls.get(), h.nc);
  h.anim->isrunning = true;
  h.step();
  EXPECT_EQ(h.anim->animation_source->playing_clip(), "neighbour_run");
  EXPECT_TRUE(h.anim->running_soundsource->is_playing());

  // The hinged door ahead opens at once and its closer is switched on.
  Animator* door = h.at("Door").get_component<Animator>();
  EXPECT_TRUE(door->enabled());
  EXPECT_EQ(door->controller->name, "door_open");
  EXPECT_TRUE(h.nc->Close_colliders->active_self());
  EXPECT_EQ(h.nc->Close_colliders.get(), h.at("Door").find_child("Closers"));
  EXPECT_FALSE(h.nc->Dooris_closed);

  // Through the closer behind it: shut again, and the gate beyond comes into his door ray.
  h.walk_to(7.2f);
  EXPECT_EQ(door->controller->name, "door_close");
  EXPECT_FALSE(h.nc->Close_colliders->active_self());
  Animator* gate = h.at("MainGate").get_component<Animator>();
  h.step();
  EXPECT_TRUE(gate->enabled());
  EXPECT_EQ(h.at("MainGate/LeftDoor/Wing").layer(), 0);
  EXPECT_EQ(h.at("MainGate/RightDoor/Wing").layer(), 0);
  h.step();
  EXPECT_TRUE(h.nc->Doors_soundSource->is_sounding());  // the gate's sound, a frame later

  // On past the gate to W0 and back: a lap. The search the gate asked for finds nobody and
  // gives up after its 3 s; the gate is never opened again.
  bool gave_up = false;
  for (int i = 0; i < 400 && h.nc->Loop_Counter < 2; ++i) {
    h.step();
    gave_up = gave_up || h.search->Walk_away;
  }
  EXPECT_TRUE(gave_up);
  EXPECT_EQ(h.nc->Loop_Counter, 2);
  EXPECT_EQ(h.nc->Count_Length, 2);
}

}  // namespace
}  // namespace hb::test
