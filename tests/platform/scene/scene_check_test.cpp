// The scene checker over a folder with a good scene, a bad scene, a scene not written yet and a
// prefab: every problem of the bad scene is listed, the missing one is a warning only.
#include <gtest/gtest.h>

#include "platform/scene/scene_check.h"
#include "tests/platform/scene/scene_fixture.h"

namespace hb::test {
namespace {

TEST_F(SceneTest, CheckListsEveryProblemOfTheBadSceneAndWarnsOfTheMissingOne) {
  const auto dir = scene_data("check");
  const SceneCheckReport report = check_scene_content(dir);
  const std::string bad = (dir / "scenes/bad.json").string();
  const std::string lamp = (dir / "prefabs/lamp.json").string();

  const std::vector<std::string> expected_starts = {
      bad + ":6:",   // unknown component type
      bad + ":7:",   // unknown field
      bad + ":8:",   // unknown object path
      bad + ":10:",  // wrong value in an override
      lamp + ":4:",  // a '/' path the bad scene cannot serve
  };
  ASSERT_EQ(report.problems.size(), expected_starts.size()) << ::testing::PrintToString(report.problems);
  std::vector<std::string> sorted = report.problems;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> starts = expected_starts;
  std::sort(starts.begin(), starts.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i].rfind(starts[i], 0), 0u) << sorted[i];
  for (const char* name : {"\"SceneTestLamp\"", "\"lockd\"", "\"Hall/Nowhere\"", "\"three\"", "\"Lamp1\""}) {
    EXPECT_TRUE(std::any_of(report.problems.begin(), report.problems.end(),
                            [&](const std::string& p) { return p.find(name) != std::string::npos; }))
        << name;
  }
  EXPECT_TRUE(std::any_of(report.problems.begin(), report.problems.end(), [&](const std::string& p) {
    return p.rfind(lamp, 0) == 0 && p.find("while building " + bad) != std::string::npos;
  }));

  ASSERT_EQ(report.missing.size(), 1u);
  EXPECT_NE(report.missing[0].find("later.json"), std::string::npos);
  EXPECT_EQ(report.checked, (std::vector<std::filesystem::path>{dir / "scenes/good.json", bad, lamp}));
  EXPECT_EQ(check_scenes(dir), report.problems);
  EXPECT_TRUE(scene_journal().empty());
}

TEST_F(SceneTest, CheckOfTheManagerFixturesFindsOnlyTheirPlantedFaults) {
  // The good scenes and prefabs of the loader tests pass; the broken scene and the misnamed
  // catalogue entry planted for the manager tests are all the check finds.
  const SceneCheckReport report = check_scene_content(scene_data("content"), [](World& w) { add_test_asset_library(w); });
  for (const std::string& p : report.problems) {
    const bool expected = p.find("broken.json") != std::string::npos || p.find("lists it as \"Wrong\"") != std::string::npos;
    EXPECT_TRUE(expected) << p;
  }
  EXPECT_EQ(report.problems.size(), 2u) << ::testing::PrintToString(report.problems);
  EXPECT_EQ(report.missing.size(), 1u);
  // The misnamed scene is pointed at where its name stands.
  const std::string menu = (scene_data("content") / "scenes/menu.json").string();
  EXPECT_TRUE(std::any_of(report.problems.begin(), report.problems.end(), [&](const std::string& p) {
    return p.rfind(menu + ":2:12: the file holds scene \"Menu\"", 0) == 0;
  })) << ::testing::PrintToString(report.problems);
}

}  // namespace
}  // namespace hb::test
