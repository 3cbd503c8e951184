// The bus hit as the houses ship it: the player prefab, knocked by a bus whose trigger it
// overlaps, slides a few metres along where its camera looks, away from the bus, and stops.
#include <gtest/gtest.h>

#include "app/engine.h"
#include "house/player/register_hud.h"
#include "house/player/register_player.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/scene/scene_loader.h"
#include "tests/house/player/player_fixture.h"
#include "hb_build_paths.h"

namespace hb::test {
namespace {

const std::filesystem::path kContent = HB_CONTENT_DIR;

constexpr const char* kScene = R"({
  "scene": "Road",
  "objects": [
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [60, 1, 60] } } ] },
    { "prefab": "player", "position": [0, 0.9, 0] }
  ]
})";

struct Road {
  TestWorld tw;
  World& world = tw.world;
  Object* player = nullptr;

  Road() {
    app::register_all_types();
    register_player_types(Registry::instance());
    register_hud_types(Registry::instance());
    app::install_asset_loaders(world, kContent);
    install_physics(world);
    install_animation(world, kContent);
    world.add_service<MemoryAnalytics>();
    const SceneDescription scene = parse_scene_text("road.json", kScene, kContent / "prefabs");
    if (!scene.ok()) ADD_FAILURE() << scene.problems.front().text();
    const SceneLoadResult built = instantiate_scene(world, scene);
    if (!built.ok()) ADD_FAILURE() << built.problems.front().text();
    if (CharacterMover* feet = world.find_first<CharacterMover>()) player = &feet->object();
  }
  void step(int n = 1) { tw.frames(n, kFrame); }
};

glm::vec2 level(glm::vec3 v) { return {v.x, v.z}; }

TEST(VehiclePush, BusThrowsThePlayerAFewMetresAlongTheCameraAway) {
  Road r;
  ASSERT_TRUE(r.player);
  r.step(2);  // started and standing
  Object* camera = r.player->find_child("MainCamera");
  ASSERT_TRUE(camera);
  camera->transform().local_rotation = euler_degrees_to_quat({0, 30, 0});
  const glm::vec2 forward = glm::normalize(level(camera->transform().forward()));
  const glm::vec2 start = level(r.player->transform().position());

  // The bus comes from behind: its volume reaches over the player from the back.
  Object& bus = r.world.create_object("Bus01");
  bus.set_tag("Bus");
  auto& volume = bus.add_component<BoxCollider>();
  volume.is_trigger = true;
  volume.size = glm::vec3(3.0f);
  bus.transform().set_position(r.player->transform().position() - glm::vec3(forward.x, 0, forward.y) * 1.4f);
  const glm::vec2 bus_at = level(bus.transform().position());

  r.step(24);  // 3 s, still before the house is lost
  const glm::vec2 moved = level(r.player->transform().position()) - start;
  const float along = glm::dot(moved, forward);
  EXPECT_GT(along, 2.0f) << "a bus hit is more than a shove";
  EXPECT_LT(along, 4.0f) << "and no flight across the street";
  EXPECT_NEAR(glm::length(moved - forward * along), 0.0f, 0.02f) << "straight where the camera looks";
  EXPECT_GT(glm::distance(level(r.player->transform().position()), bus_at), glm::distance(start, bus_at) + 2.0f);
  const RigidBody* body = r.player->get_component<RigidBody>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->velocity, glm::vec3(0.0f)) << "the slide is over";
  const glm::vec2 stopped = level(r.player->transform().position());
  r.step(8);
  EXPECT_EQ(level(r.player->transform().position()), stopped);
}

}  // namespace
}  // namespace hb::test
