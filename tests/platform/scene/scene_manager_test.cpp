// The scene manager: the catalogue's indexes and names, loads at the end of the frame,
// survivors, refusals that keep or clear the scene, files loaded directly and background loads.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/scene/scene_manager.h"
#include "tests/platform/scene/scene_fixture.h"
#include "hb_test_paths.h"
#include "tests/platform/temp_dir.h"

namespace hb::test {
namespace {

using namespace std::chrono_literals;

// Matches a part of a line, so a test can look for a file name or a quoted name without fixing the
// whole message. An empty list gives false.
bool mentions(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Unlike mentions(), this compares whole entries: "hall:created" is not found by "hall" alone.
bool journal_has(std::string_view entry) {
  const auto& j = scene_journal();
  return std::find(j.begin(), j.end(), entry) != j.end();
}

// SceneTest is constructed first, so the world exists and the journal is empty before the manager
// is added. The fixture holds only a reference to the manager, which is added to the world as a
// service.
class ManagerTest : public SceneTest {
 protected:
  ManagerTest() : manager(world.add_service<SceneManager>(world, scene_data("content"))) {
    add_test_asset_library(world);
  }

  // The load is only accepted here; the frame that follows builds it. A failed ASSERT leaves this
  // helper but not the calling test, which then goes on without the menu scene.
  void load_menu() {
    ASSERT_TRUE(manager.load(0));
    tw.frames(1);
    ASSERT_EQ(manager.active_name(), "Menu");
  }

  // Frames until the load is done, bounded so a hang fails instead of blocking.
  void frames_until_done(const AsyncSceneLoad& load) {
    // The pause gives the background read time between frames. A load that never finishes costs
    // 500 frames of at least 2 ms each, so about a second or more, before the ASSERT below fails.
    for (int i = 0; i < 500 && !load.is_done(); ++i) {
      tw.frames(1);
      std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(load.is_done());
  }

  SceneManager& manager;
};

TEST_F(ManagerTest, LoadsByIndexAndNameAtTheEndOfTheFrame) {
  EXPECT_EQ(manager.catalogue().entries.size(), 5u);
  // Reading the catalogue does not look into the files it lists: entry 2 has no file yet and entry
  // 4 has the wrong name, but both count as good entries until they are loaded.
  EXPECT_TRUE(manager.catalogue().problems.empty());
  EXPECT_EQ(manager.active_index(), -1);

  ASSERT_TRUE(manager.load(0));
  EXPECT_EQ(manager.active_index(), -1);  // not before the frame ends
  EXPECT_EQ(world.object_count(), 0u);
  tw.frames(1);
  EXPECT_EQ(manager.active_index(), 0);
  EXPECT_EQ(manager.active_name(), "Menu");
  ASSERT_NE(world.find_object("MenuRoot"), nullptr);

  ASSERT_TRUE(manager.load("House01"));
  EXPECT_NE(world.find_object("MenuRoot"), nullptr);  // the old scene runs out its frame
  tw.frames(1);
  EXPECT_EQ(manager.active_index(), 1);
  EXPECT_EQ(manager.active_name(), "House01");
  EXPECT_EQ(world.find_object("MenuRoot"), nullptr);
  EXPECT_NE(world.find_object("Hall/Door2/Leaf"), nullptr);
}

TEST_F(ManagerTest, SurvivorsKeepLivingAcrossALoadWithoutHooksAgain) {
  load_menu();
  Object& ads = world.create_object("Ads");
  ads.set_survives_load(true);
  // These Refs turn false when their object is destroyed, so they can be tested after the load,
  // when a plain pointer to MenuRoot would dangle.
  Ref<Object> ads_ref = &ads;
  Ref<Object> keeper = world.find_object("Keeper");  // marked in the menu file
  Ref<Object> menu_root = world.find_object("MenuRoot");
  ASSERT_TRUE(keeper);
  // Drops the entries of the menu's own load. Otherwise the "keeper:created" written then would
  // look like a second run of the hook.
  scene_journal().clear();

  ASSERT_TRUE(manager.load(1));
  tw.frames(1);
  EXPECT_TRUE(ads_ref);
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(menu_root);
  EXPECT_TRUE(journal_has("menu:disabled"));
  EXPECT_FALSE(journal_has("keeper:disabled"));
  EXPECT_FALSE(journal_has("keeper:created"));
  // Finding the name is not enough, as a rebuilt Keeper would have it too; the pointer must be the
  // one held from before the load.
  EXPECT_EQ(world.find_object("Keeper"), keeper.get());
}

TEST_F(ManagerTest, UncataloguedOrMissingScenesAreRefusedAndTheSceneStays) {
  load_menu();
  struct Case {
    bool loaded;
    const char* expected;
  };
  // The four loads run in list order while the array is being initialised, so the check after the
  // loop sees last_problems() as load(4) left it. That is why load(2) is called once more before
  // its own message is looked for.
  const Case cases[] = {
      {manager.load(2), "not_yet.json"},  // catalogued, not written
      {manager.load(9), "not in the catalogue"},
      {manager.load("Nope"), "\"Nope\" is not in the catalogue"},
      {manager.load(4), "lists it as \"Wrong\""},  // the file holds another scene
  };
  for (const Case& c : cases) EXPECT_FALSE(c.loaded) << c.expected;
  EXPECT_TRUE(mentions(manager.last_problems(), "lists it as \"Wrong\""));
  ASSERT_FALSE(manager.load(2));
  EXPECT_TRUE(mentions(manager.last_problems(), "not_yet.json"));
  EXPECT_TRUE(mentions(manager.last_problems(), "does not exist"));
  tw.frames(1);
  EXPECT_EQ(manager.active_name(), "Menu");
  EXPECT_NE(world.find_object("MenuRoot"), nullptr);
}

// The counterpart of the refusals above: this load is accepted, and by the time its fault shows
// the menu scene is already gone. What remains is no active scene, with index -1 and an empty
// name, and the survivor Keeper.
TEST_F(ManagerTest, SceneRefusedWhileBuildingLeavesNoSceneAndRanNoHook) {
  load_menu();
  scene_journal().clear();
  ASSERT_TRUE(manager.load(3));  // reads well; its wrong path shows only while building
  tw.frames(1);
  EXPECT_EQ(manager.active_index(), -1);
  EXPECT_EQ(manager.active_name(), "");
  EXPECT_EQ(world.find_object("Early"), nullptr);
  EXPECT_NE(world.find_object("Keeper"), nullptr);
  EXPECT_FALSE(journal_has("early:created"));
  EXPECT_TRUE(mentions(manager.last_problems(), "broken.json:5:"));
  EXPECT_TRUE(mentions(manager.last_problems(), "\"Nowhere\""));
}

TEST_F(ManagerTest, LoadFileTakesTheCatalogueIndexOfItsSceneName) {
  ASSERT_TRUE(manager.load_file(scene_data("content/scenes/house.json")));
  tw.frames(1);
  EXPECT_EQ(manager.active_index(), 1);
  EXPECT_EQ(manager.active_name(), "House01");

  // A scene whose name is not in the catalogue is active with index -1. The index alone therefore
  // does not tell "no scene" from "a scene loaded by file"; the name does.
  ASSERT_TRUE(manager.load_file(scene_data("content/scenes/loose.json")));
  tw.frames(1);
  EXPECT_EQ(manager.active_index(), -1);
  EXPECT_EQ(manager.active_name(), "Loose");
  EXPECT_NE(world.find_object("LooseRoot"), nullptr);

  EXPECT_FALSE(manager.load_file(scene_data("content/scenes/absent.json")));
  EXPECT_TRUE(mentions(manager.last_problems(), "absent.json"));
}

// Asks for a background load from its frame hook, then lingers so that the read is surely
// finished before the frame's late work.
class AsyncRequester : public Component {
 public:
  AsyncRequester(SceneManager& manager, AsyncSceneLoad& out) : manager_(manager), out_(out) {}
  void update() override {
    // The test runs more frames while it waits. Without this guard each update would ask again,
    // and a later request replaces a pending one.
    if (asked_) return;
    asked_ = true;
    out_ = manager_.load_async(1);
    std::this_thread::sleep_for(50ms);
  }

 private:
  SceneManager& manager_;
  AsyncSceneLoad& out_;
  bool asked_ = false;
};

TEST_F(ManagerTest, BackgroundLoadBuildsInALaterFrame) {
  load_menu();
  AsyncSceneLoad load;
  world.create_object("Requester").add_component<AsyncRequester>(manager, load);
  // The request is made inside the frame and the read has 50 ms to finish, yet the same frame must
  // not build the scene. The checks below would fail if the end of this frame picked it up.
  tw.frames(1);  // asks from its first update
  EXPECT_FALSE(load.is_done());
  EXPECT_LT(load.progress(), 1.0f);
  EXPECT_EQ(manager.active_name(), "Menu");
  EXPECT_NE(world.find_object("MenuRoot"), nullptr);
  EXPECT_FALSE(journal_has("hall:created"));

  frames_until_done(load);
  EXPECT_FALSE(load.failed());
  EXPECT_FLOAT_EQ(load.progress(), 1.0f);
  EXPECT_EQ(manager.active_index(), 1);
  EXPECT_NE(world.find_object("Hall/Switch"), nullptr);
  EXPECT_NE(world.find_object("Keeper"), nullptr);
  EXPECT_TRUE(journal_has("hall:created"));
  // The requester was not marked as a survivor, so it goes with the old scene.
  EXPECT_EQ(world.find_object("Requester"), nullptr);
}

TEST_F(ManagerTest, BackgroundLoadFailuresAreReportedOnTheHandle) {
  load_menu();
  // A missing file is found during the call itself: the handle is done and failed before any frame
  // runs.
  const AsyncSceneLoad missing = manager.load_async(2);
  EXPECT_TRUE(missing.is_done());
  EXPECT_TRUE(missing.failed());
  EXPECT_TRUE(mentions(missing.problems(), "not_yet.json"));

  // This file reads well and fails only while building, so frames are needed before the handle is
  // done, and the menu scene is lost as in the direct load.
  const AsyncSceneLoad broken = manager.load_async("Broken");
  frames_until_done(broken);
  EXPECT_TRUE(broken.failed());
  EXPECT_TRUE(mentions(broken.problems(), "\"Nowhere\""));
  EXPECT_EQ(manager.active_index(), -1);
}

TEST_F(ManagerTest, ALaterRequestReplacesAPendingBackgroundLoad) {
  load_menu();
  const AsyncSceneLoad first = manager.load_async(1);
  ASSERT_TRUE(manager.load(0));
  EXPECT_TRUE(first.is_done());
  EXPECT_TRUE(first.failed());
  EXPECT_TRUE(mentions(first.problems(), "replaced"));
  // At least 20 ms of frames give the replaced read time to finish. If its result were still used,
  // House01 would become active in place of Menu.
  for (int i = 0; i < 20; ++i) {
    tw.frames(1);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(manager.active_name(), "Menu");
}

TEST(SceneCatalogueTest, DuplicatesAndMalformedEntriesAreNamedWithTheirLine) {
  const auto file = std::filesystem::path(HB_TEST_DATA_DIR) / "scenes/bad_catalogue/catalogue.json";
  const SceneCatalogue catalogue = read_catalogue(file);
  ASSERT_EQ(catalogue.entries.size(), 1u);
  EXPECT_EQ(catalogue.entries[0].name, "A");
  // The file of an entry is resolved against the folder of the catalogue, not the working
  // directory.
  EXPECT_EQ(catalogue.entries[0].file, file.parent_path() / "a.json");
  ASSERT_EQ(catalogue.problems.size(), 3u);
  EXPECT_EQ(catalogue.problems[0].line, 3);
  EXPECT_NE(catalogue.problems[0].message.find("build index 0"), std::string::npos);
  EXPECT_EQ(catalogue.problems[1].line, 4);
  EXPECT_NE(catalogue.problems[1].message.find("\"A\""), std::string::npos);
  EXPECT_EQ(catalogue.problems[2].line, 5);
  // Both lookups must give the same entry: the refused duplicates of index 0 and of name "A" have
  // not displaced the first one.
  EXPECT_EQ(catalogue.find("A"), catalogue.find(0));
}

// Columns count from 1. The test writes one space before the entry, so its first character stands
// in column 2.
struct BadCatalogueEntry {
  const char* entry;  // on line 2 of the catalogue
  int column;
  const char* says;
};

class BadCatalogue : public ::testing::TestWithParam<BadCatalogueEntry> {};

// Each fault is named with its place; the good entries around it still load.
TEST_P(BadCatalogue, EntryIsRefusedSayingWhatIsWrongAndWhere) {
  const BadCatalogueEntry& c = GetParam();
  TempDir dir;
  // The neighbours use indexes 0 and 2 and names A and C, so the entry between them causes no
  // duplicate problem beside its own fault.
  write_bytes(dir / "catalogue.json", std::string("[{\"index\": 0, \"name\": \"A\", \"file\": \"a.json\"},\n ") + c.entry +
                                          ",\n {\"index\": 2, \"name\": \"C\", \"file\": \"c.json\"}]");
  const SceneCatalogue catalogue = read_catalogue(dir / "catalogue.json");
  ASSERT_EQ(catalogue.problems.size(), 1u);
  const SceneProblem& p = catalogue.problems[0];
  EXPECT_EQ(p.file, (dir / "catalogue.json").string());
  EXPECT_EQ(std::make_pair(p.line, p.column), std::make_pair(2, c.column)) << p.text();
  EXPECT_NE(p.message.find(c.says), std::string::npos) << p.text();
  EXPECT_EQ(catalogue.entries.size(), 2u);
}

// A wrong value is reported where the value starts: in {"index": "1" the brace is column 2, the
// key starts at 3 and the value at 12. A missing key points at the entry itself, column 2. An
// unknown key is also placed at its value, so "fiel" is reported at 54, where "x" starts, and not
// at 46.
INSTANTIATE_TEST_SUITE_P(
    Entries, BadCatalogue,
    ::testing::Values(
        BadCatalogueEntry{R"({"index": "1", "name": "B", "file": "b.json"})", 12, "\"index\" must be a whole number 0 to 9999, found \"1\""},
        BadCatalogueEntry{R"({"index": -1, "name": "B", "file": "b.json"})", 12, "found -1"},
        BadCatalogueEntry{R"({"index": 1.5, "name": "B", "file": "b.json"})", 12, "found 1.5"},
        BadCatalogueEntry{R"({"index": 1, "name": "B"})", 2, "no \"file\""},
        BadCatalogueEntry{R"({"index": 1, "name": "", "file": "b.json"})", 23, "\"name\" must be a non-empty string, found \"\""},
        BadCatalogueEntry{R"({"index": 1, "name": "B", "file": ["b.json"]})", 36, "\"file\" must be a non-empty string"},
        BadCatalogueEntry{R"({"index": 1, "name": "B", "file": "b.json", "fiel": "x"})", 54, "unknown key \"fiel\""},
        BadCatalogueEntry{R"("b.json")", 2, "found a string"}));

}  // namespace
}  // namespace hb::test
