// The window's test scenes and the house-sized measuring scene load as the game loads scenes,
// and a frame of each stays within the draw-call budget of a house (one instanced call per
// mesh group). The demo room's HUD button answers the context key.
#include <gtest/gtest.h>

#include "app/engine.h"
#include "app/sim_runner.h"
#include "platform/input/key_shortcut.h"
#include "platform/render/scene_frame.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "hb_build_paths.h"

namespace hb::app {
namespace {

constexpr std::size_t kHouseDrawCallBudget = 100;

struct DemoScene {
  const char* file;
  std::size_t min_meshes;
};

class DemoSceneTest : public ::testing::TestWithParam<DemoScene> {};

TEST_P(DemoSceneTest, LoadsAndDrawsWithinTheBudget) {
  Engine engine(EngineOptions{});
  const std::filesystem::path file = std::filesystem::path(HB_CONTENT_DIR).parent_path() / GetParam().file;
  ASSERT_EQ(sim::load_start_scene(engine.world(), file.string()), std::vector<std::string>{});
  engine.frames(30);
  SceneFrame frame;
  build_scene_frame(engine.world(), 16.0f / 9.0f, frame);
  EXPECT_TRUE(frame.has_camera);
  EXPECT_GE(frame.mesh_objects + frame.culled_objects, GetParam().min_meshes);
  // Each mesh group is one call; the two particle passes come on top.
  EXPECT_LE(frame.batches.size() + 2, kHouseDrawCallBudget);
  EXPECT_TRUE(frame.sun || !frame.lights.empty()) << "nothing lights the scene";
}

INSTANTIATE_TEST_SUITE_P(Scenes, DemoSceneTest,
                         ::testing::Values(DemoScene{"content/scenes/demo_room.json", 15},
                                           DemoScene{"content/scenes/demo_hud.json", 4},
                                           DemoScene{"bench/scenes/house_like.json", 450}));

TEST(DemoRoom, TheContextKeyPressesTheTakeButton) {
  Engine engine(EngineOptions{});
  const std::filesystem::path file = std::filesystem::path(HB_CONTENT_DIR) / "scenes" / "demo_room.json";
  ASSERT_TRUE(sim::load_start_scene(engine.world(), file.string()).empty());
  engine.frame();
  Object* target = shortcut_target(engine.world(), ShortcutAction::context);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->path(), "HUD/TakeButton");
  EXPECT_TRUE(press_shortcut(engine.world(), ShortcutAction::context));
}

TEST(DemoHud, TheEmptyNameFieldShowsItsPlaceholder) {
  Engine engine(EngineOptions{});
  const std::filesystem::path file = std::filesystem::path(HB_CONTENT_DIR) / "scenes" / "demo_hud.json";
  ASSERT_TRUE(sim::load_start_scene(engine.world(), file.string()).empty());
  engine.frame();
  Object* field = sim::find_by_path(engine.world(), "HUD/MenuPanel/NameField");
  ASSERT_NE(field, nullptr);
  const auto* input = field->get_component<ui::InputField>();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->placeholder->enabled());
  EXPECT_EQ(input->placeholder->text, "Enter your name");
}

}  // namespace
}  // namespace hb::app
