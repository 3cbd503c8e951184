// Every scene the game ships is a smoke test: it checks clean with every component type and
// asset loader the game has, then loads and plays a few hundred frames headless.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/engine.h"
#include "platform/scene/scene_check.h"
#include "platform/scene/scene_manager.h"
#include "hb_build_paths.h"

namespace hb::app {
namespace {

// Checks the whole content folder in one go without an engine, then gives each scene file in it a
// test and an engine of its own, so a newly added scene is covered without touching this code.
TEST(ContentTest, EverySceneAndPrefabChecksClean) {
  register_all_types();
  const std::filesystem::path content = HB_CONTENT_DIR;
  const SceneCheckReport report =
      check_scene_content(content, [&content](World& world) { install_asset_loaders(world, content); });
  EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.problems);
  // An empty folder would have no problems either, so this makes sure something was really
  // checked.
  EXPECT_FALSE(report.checked.empty());
}

class SceneSmokeTest : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(SceneSmokeTest, LoadsAndPlaysThreeHundredFrames) {
  Engine engine(EngineOptions{});
  auto* scenes = engine.world().service<SceneManager>();
  ASSERT_NE(scenes, nullptr);
  ASSERT_TRUE(scenes->load_file(GetParam())) << ::testing::PrintToString(scenes->last_problems());
  engine.frames(300);
  // A scene can be accepted by load_file and still be refused while it is built during the frames,
  // which leaves the name empty.
  EXPECT_FALSE(engine.world().scene().name.empty()) << "the scene was refused while it was built";
}

std::vector<std::filesystem::path> shipped_scenes() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HB_CONTENT_DIR) / "scenes")) {
    // The catalogue lies among the scenes but is not one.
    if (entry.path().extension() == ".json" && entry.path().filename() != "catalogue.json") files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting keeps the tests in the same order everywhere.
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneSmokeTest, ::testing::ValuesIn(shipped_scenes()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& param_info) {
                           std::string name = param_info.param.stem().string();
                           for (char& c : name) {
                             // Test names may hold only letters, digits and underscores, so
                             // "room-2" becomes "room_2".
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace hb::app
