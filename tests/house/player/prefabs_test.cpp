// The player's prefabs as the houses use them: each one checks clean on its own, and a small
// scene built from them plays: an automatic door slides open when looked at, a hinged door is
// offered, opened, walked through and shut behind the player, a valuable shows its price and
// is taken, and the lift's call button is found by its name.
#include <gtest/gtest.h>

#include "app/engine.h"
#include "house/player/register_hud.h"
#include "house/player/register_player.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/packages/markers.h"
#include "platform/scene/scene_loader.h"
#include "tests/house/player/player_fixture.h"
#include "hb_build_paths.h"

namespace hb::test {
namespace {

const std::filesystem::path kContent = HB_CONTENT_DIR;

void register_types() {
  app::register_all_types();
  register_player_types(Registry::instance());
  register_hud_types(Registry::instance());
}

TEST(PlayerPrefabs, EachChecksClean) {
  register_types();
  for (const char* name : {"player", "door_automatic", "door_hinged", "main_gate", "lift", "valuable"}) {
    const SceneDescription prefab = parse_prefab(name, kContent / "prefabs");
    ASSERT_TRUE(prefab.ok()) << name << ": " << prefab.problems.front().text();
    TestWorld tw;
    app::install_asset_loaders(tw.world, kContent);
    const SceneLoadResult built = instantiate_scene(tw.world, prefab, {.verify_only = true});
    EXPECT_TRUE(built.ok()) << name << ": " << (built.ok() ? "" : built.problems.front().text());
  }
}

// The player stands at x = 0.5 so that it walks through the middle of the hinged doorway.
constexpr const char* kScene = R"({
  "scene": "PrefabHouse",
  "objects": [
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [60, 1, 60] } } ] },
    { "name": "HUD",
      "children": [
        { "name": "Open", "active": false, "components": [ { "type": "Button" } ] },
        { "name": "Pick", "active": false, "components": [ { "type": "Button" } ] },
        { "name": "OpenLift", "active": false }
      ] },
    { "name": "CompassMarkerCanvas", "components": [ { "type": "CompassMarkerOverlay" } ] },
    { "prefab": "player", "position": [0.5, 0.9, 0],
      "overrides": { "": { "Game_controller": {
        "open_button": "HUD/Open", "Pick_button": "HUD/Pick", "openLiftBtn": "HUD/OpenLift",
        "close_colliders": "Door/Closers" } } } },
    { "prefab": "door_automatic", "position": [0.5, 0, 1.5] },
    { "prefab": "door_hinged", "position": [0, 0, 6] },
    { "name": "Shelf", "position": [-20, 0.725, 1.5],
      "components": [ { "type": "BoxCollider", "fields": { "size": [1, 1.45, 1] } } ] },
    { "prefab": "valuable", "name": "Vase", "position": [-20, 1.6, 1.5],
      "overrides": { "": { "CollectableScript": { "itemNo": 6, "priceReward": 75 } } } },
    { "prefab": "lift", "position": [20, 0, 1.5] }
  ]
})";

struct PrefabHouse {
  TestWorld tw;
  World& world = tw.world;
  Game_controller* gc = nullptr;
  CharacterMover* feet = nullptr;

  PrefabHouse() {
    register_types();
    app::install_asset_loaders(world, kContent);
    install_physics(world);
    install_animation(world, kContent);
    world.add_service<MemoryAnalytics>();
    const SceneDescription scene = parse_scene_text("prefab_house.json", kScene, kContent / "prefabs");
    if (!scene.ok()) ADD_FAILURE() << scene.problems.front().text();
    const SceneLoadResult built = instantiate_scene(world, scene);
    if (!built.ok()) ADD_FAILURE() << built.problems.front().text();
    gc = world.find_first<Game_controller>();
    feet = world.find_first<CharacterMover>();
  }
  // Local yaw in degrees within (-180, 180].
  float yaw(const char* path) {
    float y = quat_to_euler_degrees(at(path).transform().local_rotation).y;
    while (y > 180.0f) y -= 360.0f;
    while (y <= -180.0f) y += 360.0f;
    return y;
  }
  Object& at(const char* path) {
    Object* found = world.find_object(path);
    if (!found) throw std::runtime_error(std::string("no object ") + path);
    return *found;
  }
  void step(int n = 1) { tw.frames(n, kFrame); }
  void walk(glm::vec3 velocity, int n) {
    for (int i = 0; i < n; ++i) {
      feet->set_move_input(velocity);
      step();
    }
  }
  void teleport(glm::vec3 position) {
    feet->object().transform().set_position(position);
    step();
  }
};

TEST(PlayerPrefabs, AutomaticDoorSlidesOpenWhenLookedAt) {
  PrefabHouse h;
  ASSERT_TRUE(h.gc);
  h.step();
  Object& doorway = h.at("AutomaticDoor");
  EXPECT_TRUE(doorway.get_component<Door>()->opened);
  EXPECT_FALSE(doorway.find_child("Highlight")->active_self());
  h.step(8);
  EXPECT_NEAR(h.at("AutomaticDoor/LeftDoor").transform().local_position.x, -1.45f, 1e-3f);
  EXPECT_NEAR(h.at("AutomaticDoor/RightDoor").transform().local_position.x, 1.45f, 1e-3f);
}

TEST(PlayerPrefabs, HingedDoorIsOfferedOpenedWalkedThroughAndShutBehind) {
  PrefabHouse h;
  ASSERT_TRUE(h.gc);
  h.teleport({0.5f, 0.9f, 2.5f});  // past the automatic door, 3.4 from the hinged one
  h.step();
  Object& door = h.at("Door");
  Object& open = h.gc->open_button->object();
  ASSERT_TRUE(open.active_self()) << "offered from beyond the near probe";
  EXPECT_EQ(h.gc->Door_toOpenClose.get(), &door);
  h.gc->OnclickOpenDoor();
  EXPECT_TRUE(h.gc->close_colliders->active_self());
  h.step(9);
  EXPECT_NEAR(h.yaw("Door/Leaf"), -90.0f, 0.5f);
  EXPECT_FALSE(open.active_self());
  EXPECT_TRUE(h.gc->Door_opened);
  h.walk({0, 0, 2.0f}, 24);  // 6 m: through the doorway into the closer behind it
  EXPECT_GT(h.feet->object().transform().position().z, 7.5f) << "the open leaf lets the player by";
  EXPECT_FALSE(h.gc->close_colliders->active_self());
  h.step(8);
  EXPECT_FALSE(h.gc->Door_opened);
  EXPECT_FALSE(h.at("Door").get_component<Animator>()->enabled());
}

// The closer stops the door's animator once the close sound has played, so every close
// animation the player can choose must be over by then, or the door stays ajar.
TEST(PlayerPrefabs, CloseSoundOutlastsEveryCloseAnimation) {
  PrefabHouse h;
  ASSERT_TRUE(h.gc && h.gc->Door_close);
  Animator& probe = h.world.create_object("Probe").add_component<Animator>();
  for (const auto& closing : {h.gc->close_controller_0, h.gc->close_controller_1, h.gc->close_controller_2,
                              h.gc->close_controller_3}) {
    ASSERT_TRUE(closing);
    probe.set_controller(closing);
    EXPECT_GE(h.gc->Door_close->length, probe.current_state_length(0))
        << "sound \"" << h.gc->Door_close->name << "\" against controller \"" << closing->name << "\"";
  }
}

TEST(PlayerPrefabs, ValuableFloatsItsPriceAndIsTaken) {
  PrefabHouse h;
  ASSERT_TRUE(h.gc);
  h.teleport({-20, 0.9f, 0});
  h.step(9);
  auto* vase = h.at("Vase").get_component<CollectableScript>();
  ASSERT_TRUE(vase->priceText);
  EXPECT_EQ(vase->priceText->text, "75");
  ASSERT_TRUE(h.gc->Pick_button->object().active_self());
  h.gc->OnclickPick();
  h.gc->Pick();
  h.step(5);
  EXPECT_EQ(h.tw.prefs.get_int("Item6"), 1);
  EXPECT_FALSE(h.world.find_object("Vase"));
}

TEST(PlayerPrefabs, LiftCallButtonIsFoundByName) {
  PrefabHouse h;
  ASSERT_TRUE(h.gc);
  h.teleport({21.2f, 0.9f, 0});
  h.step();
  EXPECT_EQ(h.gc->liftDoors.get(), &h.at("Lift/LowerDoors"));
  EXPECT_TRUE(h.gc->openLiftBtn->active_self());
}

}  // namespace
}  // namespace hb::test
