// A scene with any problem is refused: each problem names the file, the line, the object path
// and the wrong name, every cheap problem of a file is listed, and the world keeps no object
// of the refused scene and ran none of its hooks.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/scene_check.h"
#include "tests/platform/scene/scene_fixture.h"
#include "tests/platform/temp_dir.h"

namespace hb::test {
namespace {

// The marker is looked up with line_of(), which takes its first occurrence in the whole scene
// text. A new case needs a marker that does not appear earlier, including in the lines
// scene_text() puts in front.
struct BadCase {
  const char* what;
  std::string objects;      // scene entries after a good "Early" root
  const char* marker;       // text at the start of the line the problem must name
  const char* object_path;  // the object the problem must name
  const char* wrong;        // the wrong name the message must quote
};

std::string scene_text(const std::string& objects) {
  return "{\n"
         "  \"scene\": \"Case\",\n"
         "  \"objects\": [\n"
         "    { \"name\": \"Early\", \"components\": [ { \"type\": \"SceneTestProbe\", \"fields\": { \"label\": "
         "\"early\" } } ] },\n" +
         objects + "\n  ]\n}\n";
}

const BadCase kCases[] = {
    {"unknown component type",
     R"({ "name": "Hall", "components": [
        { "type": "SceneTestDoorr" } ] })",
     "SceneTestDoorr", "Hall", "\"SceneTestDoorr\""},
    {"unknown field",
     R"({ "name": "Hall", "components": [ { "type": "SceneTestDoor",
        "fields": { "lockd": true } } ] })",
     "\"lockd\"", "Hall", "\"lockd\""},
    {"unknown object path",
     R"({ "name": "Hall", "components": [ { "type": "SceneTestDoor", "fields": {
        "leaf": "Hall/Nope" } } ] })",
     "Hall/Nope", "Hall", "\"Hall/Nope\""},
    {"object without the referenced component",
     R"({ "name": "Hall", "components": [ { "type": "SceneTestDoor", "fields": {
        "probe": "Hall" } } ] })",
     "\"probe\"", "Hall", "SceneTestDoor.probe"},
    {"unknown operation in a binding",
     R"({ "name": "Hall", "components": [ { "type": "SceneTestDoor", "fields": {
        "on_open": [ { "target": "Early", "component": "SceneTestProbe", "op": "Pnig" } ] } } ] })",
     "\"on_open\"", "Hall", "\"Pnig\""},
    {"wrong argument of a bound operation",
     R"({ "name": "Hall", "components": [ { "type": "SceneTestDoor", "fields": {
        "on_open": [ { "target": "Early", "component": "SceneTestProbe", "op": "Add", "arg": "five" } ] } } ] })",
     "\"on_open\"", "Hall", "SceneTestProbe.Add"},
    {"wrong value type",
     R"({ "name": "Hall", "components": [ { "type": "SceneTestDoor", "fields": {
        "locked": "yes" } } ] })",
     "\"locked\"", "Hall", "SceneTestDoor.locked"},
    {"duplicate sibling names",
     R"({ "name": "Hall", "children": [ { "name": "Lamp", "tag": "A" },
        { "name": "Lamp", "tag": "B" } ] })",
     "\"tag\": \"B\"", "Hall/Lamp", "\"Lamp\""},
    {"duplicate root names",
     R"({ "name": "Hall" },
        { "name": "Hall", "tag": "Again" })",
     "\"tag\": \"Again\"", "Hall", "\"Hall\""},
    {"missing prefab",
     R"({ "name": "Hall", "children": [
        { "prefab": "no_such_door", "name": "D" } ] })",
     "no_such_door", "Hall/D", "\"no_such_door\""},
    {"unknown key in an object",
     R"({ "name": "Hall",
        "positon": [0, 0, 0] })",
     "positon", "Hall", "\"positon\""},
    {"layer out of range",
     R"({ "name": "Hall",
        "layer": 40 })",
     "\"layer\"", "Hall", "\"layer\""},
    {"name holding a slash",
     R"({ "name": "Hall",
        "children": [ { "name": "A/B" } ] })",
     "A/B", "Hall", "\"A/B\""},
    {"unknown override path",
     R"({ "prefab": "door_hinged", "name": "D", "overrides": {
        "Lef": { "active": false } } })",
     "\"Lef\"", "D", "\"Lef\""},
    {"override of a component the object lacks",
     R"({ "prefab": "door_hinged", "name": "D", "overrides": { "Leaf": {
        "SceneTestDoor": { "locked": false } } } })",
     "\"SceneTestDoor\"", "D/Leaf", "SceneTestDoor"},
    {"unknown field in an override",
     R"({ "prefab": "door_hinged", "name": "D", "overrides": { "Leaf": { "SceneTestProbe": {
        "lable": "x" } } } })",
     "\"lable\"", "D/Leaf", "\"lable\""},
    {"unknown asset",
     R"({ "name": "Hall", "components": [ { "type": "SceneTestDoor", "fields": {
        "clip": "clips/nope" } } ] })",
     "clips/nope", "Hall", "clips/nope"},
    {"type that cannot be built from a file",
     R"({ "name": "Hall", "components": [
        { "type": "SceneTestNeedsArgs" } ] })",
     "SceneTestNeedsArgs", "Hall", "\"SceneTestNeedsArgs\""},
    {"survives_load below a root",
     R"({ "name": "Hall", "children": [
        { "name": "Kid", "survives_load": true } ] })",
     "\"Kid\"", "Hall/Kid", "survives_load"},
};

// SceneTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RefusalTest : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(RefusalTest, NamesFileLineObjectAndNameAndLeavesNothing) {
  add_test_asset_library(world);
  // An object from before the load, to show that a refusal removes what the scene built and
  // nothing else.
  Object& keeper = world.create_object("Keeper");
  tw.frames(1);
  const BadCase& c = GetParam();
  const std::string text = scene_text(c.objects);

  const SceneDescription scene = parse_scene_text("case.json", text, scene_data("content/prefabs"));
  // The parse result is passed on without a check, since some faults are found by parsing and
  // others only while building. Either way the problem must end up in result.problems.
  const SceneLoadResult result = instantiate_scene(world, scene);

  ASSERT_FALSE(result.ok()) << text;
  const SceneProblem* named = nullptr;
  // A scene may have several problems. The last one that quotes the wrong name is the one checked
  // below.
  for (const auto& p : result.problems) {
    if (p.message.find(c.wrong) != std::string::npos) named = &p;
  }
  ASSERT_NE(named, nullptr) << "no problem names " << c.wrong << "; first: " << result.problems.front().text();
  EXPECT_EQ(named->file, "case.json");
  EXPECT_EQ(named->line, line_of(text, c.marker)) << named->text();
  EXPECT_EQ(named->object_path, c.object_path) << named->text();
  EXPECT_NE(named->text().find("case.json:" + std::to_string(named->line) + ":"), std::string::npos);

  EXPECT_TRUE(result.roots.empty());
  // Only Keeper is left: Early, though good in itself, must not stay either.
  EXPECT_EQ(world.object_count(), 1u);
  EXPECT_EQ(world.roots(), (std::vector<Object*>{&keeper}));
  // The front() after the arrows is evaluated only when the check fails, and then the journal has
  // an entry.
  EXPECT_TRUE(scene_journal().empty()) << scene_journal().front();
}

INSTANTIATE_TEST_SUITE_P(EachKind, RefusalTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& param_info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "unknown field" becomes "unknown_field". Names must also be unique:
                           // two descriptions that differ only in spaces or punctuation would
                           // clash.
                           std::string name = param_info.param.what;
                           for (char& ch : name) {
                             // isalnum is undefined for negative values, which a plain char can
                             // hold, hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST_F(SceneTest, MalformedJsonNamesLineAndColumn) {
  const std::string text =
      "{\n"
      "  \"scene\": \"X\",\n"
      "  \"objects\": [ { \"name\": \"A\" } { \"name\": \"B\" } ]\n"
      "}\n";
  const SceneDescription scene = parse_scene_text("broken.json", text, scene_data("content/prefabs"));
  ASSERT_EQ(scene.problems.size(), 1u);
  const SceneProblem& p = scene.problems.front();
  EXPECT_EQ(p.file, "broken.json");
  EXPECT_EQ(p.line, 3);
  EXPECT_EQ(p.column, static_cast<int>(std::string("  \"objects\": [ { \"name\": \"A\" } ").size()) + 1);
  EXPECT_NE(p.message.find("malformed JSON"), std::string::npos);
  EXPECT_NE(p.text().find("broken.json:3:"), std::string::npos) << p.text();
  // A description that failed to parse may still be handed to instantiate_scene(), which refuses
  // it and adds no object.
  EXPECT_FALSE(instantiate_scene(world, scene).ok());
  EXPECT_EQ(world.object_count(), 0u);
}

TEST_F(SceneTest, MissingFileIsNamed) {
  const auto file = scene_data("content/scenes/nowhere.json");
  // A file that cannot be found gives a description with one problem, so callers handle it like
  // any other fault.
  const SceneDescription scene = parse_scene_file(file, scene_data("content/prefabs"));
  ASSERT_EQ(scene.problems.size(), 1u);
  EXPECT_EQ(scene.problems.front().file, file.string());
  EXPECT_NE(scene.problems.front().message.find("nowhere.json"), std::string::npos);
}

TEST_F(SceneTest, EveryNameProblemOfAFileIsListedWithItsJsonPath) {
  const std::string text = scene_text(R"({ "name": "Hall", "components": [
        { "type": "SceneTestDoor", "fields": { "lockd": true } },
        { "type": "NoSuchType" } ],
      "children": [ { "name": "Kid", "colour": "red" } ] })");
  const SceneDescription scene = parse_scene_text("many.json", text, scene_data("content/prefabs"));
  // All three come from parsing alone, which goes on after the first fault. Nothing is
  // instantiated here.
  ASSERT_EQ(scene.problems.size(), 3u);
  std::vector<std::string> paths;
  for (const auto& p : scene.problems) paths.push_back(p.json_path);
  // Sorting keeps the test independent of the order in which problems are reported. The index is 1
  // because scene_text() puts Early at objects[0].
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"objects[1].children[0].colour", "objects[1].components[0].fields.lockd",
                                             "objects[1].components[1].type"}));
}

TEST_F(SceneTest, PrefabCycleIsNamedWhereItCloses) {
  const std::string text = scene_text(R"({ "prefab": "cycle_a" })");
  const SceneDescription scene = parse_scene_text("cycle.json", text, scene_data("cycle/prefabs"));
  ASSERT_EQ(scene.problems.size(), 1u) << scene.problems.front().text();
  const SceneProblem& p = scene.problems.front();
  EXPECT_EQ(p.file, scene_data("cycle/prefabs/cycle_b.json").string());
  EXPECT_EQ(p.line, 5);
  EXPECT_EQ(p.object_path, "B/cycle_a");
  EXPECT_EQ(p.message, "prefab cycle: cycle_a -> cycle_b -> cycle_a");
}

TEST_F(SceneTest, AssetNamedWithoutALibraryIsRefusedButPassesACheck) {
  // This test adds no asset library, unlike the others that name a clip. Parsing accepts the name,
  // verify_only lets it pass, and only the real load needs the library and refuses.
  const std::string text = scene_text(R"({ "name": "Hall", "components": [ { "type": "SceneTestDoor", "fields": {
        "clip": "clips/door" } } ] })");
  const SceneDescription scene = parse_scene_text("assets.json", text, scene_data("content/prefabs"));
  ASSERT_TRUE(scene.ok());
  EXPECT_TRUE(instantiate_scene(world, scene, SceneLoadOptions{.verify_only = true}).ok());
  const SceneLoadResult result = instantiate_scene(world, scene);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_NE(result.problems.front().message.find("no asset library"), std::string::npos);
  EXPECT_EQ(world.object_count(), 0u);
}

TEST_F(SceneTest, VerifyingAGoodSceneRunsNoHookAndLeavesNothing) {
  add_test_asset_library(world);
  const SceneDescription scene = parse_scene_file(scene_data("content/scenes/house.json"), scene_data("content/prefabs"));
  const SceneLoadResult result = instantiate_scene(world, scene, SceneLoadOptions{.verify_only = true});
  EXPECT_TRUE(result.ok());
  // With verify_only a good scene also returns no roots, so an empty list does not mean failure;
  // ok() is what tells.
  EXPECT_TRUE(result.roots.empty());
  EXPECT_EQ(world.object_count(), 0u);
  EXPECT_TRUE(scene_journal().empty());
}

// Children nested thousands deep would overflow every recursive walk of a scene (positions,
// objects, checks, dumps); the file is refused before any of them runs.
TEST_F(SceneTest, ChildrenNestedPastTheLimitAreRefusedWithLineAndPath) {
  std::string nested = "{ \"name\": \"Hall\" }";
  // Each turn puts a line break after the opening bracket, so every nested object starts on its
  // own line and the reported line shows the depth reached.
  for (int i = 0; i < 5000; ++i) nested = "{ \"name\": \"N\", \"children\": [\n" + nested + "] }";
  const std::string text = scene_text(nested);
  const SceneDescription scene = parse_scene_text("deep.json", text, scene_data("content/prefabs"));
  ASSERT_EQ(scene.problems.size(), 1u);
  const SceneProblem& p = scene.problems.front();
  EXPECT_EQ(p.file, "deep.json");
  // objects [ ] and the root { } are 3 levels; each child adds a list and an object.
  EXPECT_EQ(p.line, 5 + 31) << p.text();
  EXPECT_TRUE(p.json_path.starts_with("objects[1].children[0].children[0]")) << p.json_path;
  EXPECT_NE(p.message.find("deeper than 64 levels"), std::string::npos) << p.message;
  EXPECT_FALSE(instantiate_scene(world, scene).ok());
  EXPECT_EQ(world.object_count(), 0u);
}

TEST_F(SceneTest, AKeyWrittenTwiceIsRefusedLikeATypo) {
  const std::string text = scene_text(R"({ "name": "Hall", "layer": 3,
        "layer": 4 })");
  const SceneDescription scene = parse_scene_text("twice.json", text, scene_data("content/prefabs"));
  ASSERT_EQ(scene.problems.size(), 1u);
  const SceneProblem& p = scene.problems.front();
  EXPECT_EQ(p.line, line_of(text, "\"layer\": 4"));
  EXPECT_EQ(p.json_path, "objects[1].layer");
  EXPECT_NE(p.message.find("the key \"layer\" is written twice"), std::string::npos) << p.message;
  EXPECT_NE(p.text().find("twice.json:" + std::to_string(p.line) + ":"), std::string::npos) << p.text();
}

TEST_F(SceneTest, CheckScenesRefusesADeepPrefabByFileAndLine) {
  // The folder has the layout check_scene_content() reads: the catalogue leads to deep.json, which
  // leads to the prefab with the fault.
  TempDir content;
  std::filesystem::create_directories(content / "scenes");
  std::filesystem::create_directories(content / "prefabs");
  write_bytes(content / "scenes/catalogue.json", R"([{ "index": 0, "name": "Deep", "file": "deep.json" }])");
  write_bytes(content / "scenes/deep.json", R"({ "scene": "Deep", "objects": [ { "prefab": "tower" } ] })");
  std::string nested = "{ \"name\": \"Top\" }";
  for (int i = 0; i < 3000; ++i) nested = "{ \"name\": \"N\", \"children\": [\n" + nested + "] }";
  write_bytes(content / "prefabs/tower.json", "{ \"root\":\n" + nested + " }");

  const SceneCheckReport report = check_scene_content(content.path());
  // The number of problems is left open; what matters is that one of them starts with the prefab's
  // own path and line, not with those of the scene that uses it.
  ASSERT_FALSE(report.problems.empty());
  const std::string tower = (content / "prefabs/tower.json").string();
  EXPECT_TRUE(std::any_of(report.problems.begin(), report.problems.end(), [&](const std::string& p) {
    return p.starts_with(tower + ":33:") && p.find("deeper than 64 levels") != std::string::npos;
  })) << ::testing::PrintToString(report.problems);
}

}  // namespace
}  // namespace hb::test
