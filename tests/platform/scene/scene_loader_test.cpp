// Building a good scene: objects, transforms, fields, references by path in either direction,
// bindings, assets, prefab instances with overrides and nesting, and the hooks in tree order
// only once everything is set.
#include <gtest/gtest.h>

#include "tests/platform/scene/scene_fixture.h"

namespace hb::test {
namespace {

class GoodSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    add_test_asset_library(world);
    const SceneDescription scene =
        parse_scene_file(scene_data("content/scenes/house.json"), scene_data("content/prefabs"));
    for (const auto& p : scene.problems) ADD_FAILURE() << p.text();
    result = instantiate_scene(world, scene);
    for (const auto& p : result.problems) ADD_FAILURE() << p.text();
  }

  SceneLoadResult result;
};

TEST_F(GoodSceneTest, HooksRunOnceEverythingIsBuiltInTreeOrder) {
  EXPECT_EQ(scene_journal(), (std::vector<std::string>{
                                 "hall:created", "hall:enabled",                  // Hall
                                 "door2 leaf:created", "door2 leaf:enabled",      // Hall/Door2/Leaf
                                 "hinge:created", "hinge:enabled",                // Hall/Door2/Frame/Hinge
                                 "door3 extra:created", "door3 extra:enabled",    // Hall/Door3, added
                                 "leaf:created", "leaf:enabled",                  // Hall/Door3/Leaf
                                 "hinge:created", "hinge:enabled",                // Hall/Door3/Frame/Hinge
                                 "player:created", "player:enabled",              // Player
                                 "attic:created",                                 // disabled: created only
                             }));
  scene_journal().clear();
  tw.frames(1);
  EXPECT_EQ(scene_journal(), (std::vector<std::string>{"hall:start", "door2 leaf:start", "hinge:start",
                                                       "door3 extra:start", "leaf:start", "hinge:start",
                                                       "player:start"}));
}

TEST_F(GoodSceneTest, ObjectPropertiesAndPlainFieldsAreSet) {
  ASSERT_EQ(result.roots.size(), 4u);
  Object* hall = at("Hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->tag(), "Room");
  EXPECT_EQ(hall->layer(), 3);
  EXPECT_EQ(hall->transform().local_position, glm::vec3(1, 2, 3));
  EXPECT_EQ(hall->transform().local_scale, glm::vec3(2, 2, 2));
  EXPECT_NEAR(hall->transform().local_euler_degrees().y, 90.0f, 1e-3f);

  auto* probe = hall->get_component<SceneTestProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->count, 7);
  EXPECT_FLOAT_EQ(probe->speed, 1.5f);
  EXPECT_TRUE(probe->on);
  EXPECT_EQ(probe->offset, glm::vec3(1, 0, -1));
  EXPECT_EQ(probe->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(probe->target.get(), at("Player"));  // written before Player exists in the file
}

TEST_F(GoodSceneTest, InactiveObjectsAndDisabledComponentsWaitForTheirTurn) {
  Object* closet = at("Closet");
  ASSERT_NE(closet, nullptr);
  EXPECT_FALSE(closet->active_self());
  EXPECT_EQ(world.find_object("Closet"), nullptr);
  EXPECT_FALSE(component_at<SceneTestProbe>("Attic")->enabled());

  scene_journal().clear();
  closet->set_active(true);
  EXPECT_EQ(scene_journal(), (std::vector<std::string>{"closet:created", "closet:enabled"}));
}

TEST_F(GoodSceneTest, ReferencesBindingsAndAssetsResolve) {
  auto* door = component_at<SceneTestDoor>("Hall/Switch");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->leaf.get(), at("Hall/Door2/Leaf"));
  EXPECT_EQ(door->probe.get(), component_at<SceneTestProbe>("Player"));
  ASSERT_NE(door->clip, nullptr);
  EXPECT_EQ(door->clip->name, "clips/door");

  ASSERT_EQ(door->on_open.size(), 2u);
  scene_journal().clear();
  door->Open();
  EXPECT_EQ(component_at<SceneTestProbe>("Player")->count, 5);
  EXPECT_EQ(scene_journal(), (std::vector<std::string>{"hall:ping"}));
}

TEST_F(GoodSceneTest, PrefabPathsResolveInsideTheirOwnInstance) {
  for (const char* door_path : {"Hall/Door2", "Hall/Door3"}) {
    SCOPED_TRACE(door_path);
    const std::string base = door_path;
    auto* door = component_at<SceneTestDoor>(base);
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->locked);
    EXPECT_EQ(at(base)->layer(), 10);
    EXPECT_EQ(door->leaf.get(), at(base + "/Leaf"));
    EXPECT_EQ(door->probe.get(), component_at<SceneTestProbe>(base + "/Frame/Hinge"));
  }
  EXPECT_EQ(at("Hall/Door3")->transform().local_position, glm::vec3(6, 0, 0));
  EXPECT_EQ(component_at<SceneTestProbe>("Hall/Door3/Frame/Hinge")->target.get(), at("Hall/Door3/Frame"));
}

TEST_F(GoodSceneTest, OverridesApplyOutermostLastAndOnlyToTheirInstance) {
  // The scene's overrides of Door2.
  EXPECT_EQ(at("Hall/Door2")->tag(), "MainDoor");
  EXPECT_EQ(component_at<SceneTestProbe>("Hall/Door2/Leaf")->label, "door2 leaf");
  EXPECT_NE(at("Hall/Door2/Leaf/Knob"), nullptr);
  auto* hinge2 = component_at<SceneTestProbe>("Hall/Door2/Frame/Hinge");
  EXPECT_EQ(hinge2->count, 9);                       // scene over door_hinged over frame
  EXPECT_EQ(hinge2->target.get(), at("Player"));     // written in the scene: a scene path
  EXPECT_EQ(hinge2->label, "hinge");                 // untouched fields keep the prefab's value

  // Door3 keeps the prefab as it is, with what the scene added to its root.
  EXPECT_EQ(at("Hall/Door3")->tag(), "Door");
  EXPECT_EQ(component_at<SceneTestProbe>("Hall/Door3/Leaf")->label, "leaf");
  EXPECT_EQ(at("Hall/Door3/Leaf/Knob"), nullptr);
  EXPECT_EQ(component_at<SceneTestProbe>("Hall/Door3/Frame/Hinge")->count, 2);  // door_hinged over frame
  EXPECT_EQ(component_at<SceneTestProbe>("Hall/Door3")->target.get(), at("Hall/Door3/Leaf"));
}

TEST_F(SceneTest, OverridePathsNameObjectsAsThePrefabBuiltThem) {
  // Both paths of the block are found before the block renames anything; the name written
  // beside "prefab" has the last word over the root's override.
  const std::string text = R"({ "scene": "Renames", "objects": [
      { "prefab": "frame", "name": "F", "overrides": {
          "": { "name": "Casing", "tag": "Wood" },
          "Hinge": { "name": "Pin", "SceneTestProbe": { "enabled": false, "count": 4 } } } } ] })";
  const SceneDescription scene = parse_scene_text("renames.json", text, scene_data("content/prefabs"));
  for (const auto& p : scene.problems) ADD_FAILURE() << p.text();
  ASSERT_TRUE(instantiate_scene(world, scene).ok());
  EXPECT_EQ(at("F")->tag(), "Wood");
  EXPECT_EQ(at("F/Hinge"), nullptr);
  auto* pin = component_at<SceneTestProbe>("F/Pin");
  ASSERT_NE(pin, nullptr);
  EXPECT_FALSE(pin->enabled());
  EXPECT_EQ(pin->count, 4);
  EXPECT_EQ(pin->label, "hinge");
  EXPECT_EQ(pin->target.get(), at("F"));  // "" in the prefab: its own root, whatever its name
}

}  // namespace
}  // namespace hb::test
