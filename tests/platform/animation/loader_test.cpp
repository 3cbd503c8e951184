// The asset loaders: files found by name under animation/, parsed once, shared, and
// refused with the file and the place when broken.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs the animation loaders against real files in a temporary folder. Each test writes JSON under
// animation/clips or animation/controllers, asks the AssetLibrary for an asset by name, and checks
// either the shared result or the text of the AssetError. The fixture empties the folder and
// installs the animation service on it before the test, then deletes it afterwards. Files have to
// be written before the first request for their name, since a loaded asset is kept and handed out
// again.
class AnimationLoaderTest : public ::testing::Test {
 protected:
  AnimationLoaderTest() {
    // The running test's name is part of the folder, so tests of this fixture running side by side
    // do not share files.
    root = std::filesystem::temp_directory_path() /
           ("hb_anim_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run may have left behind if it ended before its destructor ran.
    std::filesystem::remove_all(root);
    // The folders must exist before write() is used, because an ofstream creates files but not
    // directories.
    std::filesystem::create_directories(root / "animation" / "clips");
    std::filesystem::create_directories(root / "animation" / "controllers");
    install_animation(tw.world, root);
    library = tw.world.service<AssetLibrary>();
  }
  // The body runs before the members are destroyed, so the folder goes while the world and its
  // library still exist.
  ~AnimationLoaderTest() override { std::filesystem::remove_all(root); }

  void write(const std::string& relative, const std::string& text) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // loader sees the whole text.
    std::ofstream(root / "animation" / relative) << text;
  }

  // Returns the message of the AssetError that load throws. If nothing is thrown it records a
  // failure and returns an empty string, on which the callers' substring checks fail too. Other
  // exception types pass through and fail the test.
  std::string load_error(const std::function<void()>& load) {
    try {
      load();
    } catch (const AssetError& e) {
      return e.what();
    }
    // ADD_FAILURE rather than FAIL, because FAIL returns without a value and this function has to
    // return a string.
    ADD_FAILURE() << "the load did not fail";
    return {};
  }

  test::TestWorld tw;
  std::filesystem::path root;
  AssetLibrary* library = nullptr;
};

TEST_F(AnimationLoaderTest, ControllerAndLibraryShareOneCopyOfAClip) {
  write("clips/wave.json", R"({"length": 1.5, "loop": true})");
  write("controllers/waver.json", R"({"layers": [{"states": [{"name": "Wave", "clip": "wave"}]}]})");
  auto controller = library->get<AnimatorController>("waver");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->name, "waver");
  auto clip = library->get<AnimationClip>("wave");
  // Compares pointers, not contents: the clip the controller pulled in while loading is the very
  // object the library hands out later.
  EXPECT_EQ(controller->layers[0].states[0].clip, clip);
  EXPECT_EQ(clip->name, "wave");
  EXPECT_FLOAT_EQ(clip->length, 1.5f);
  EXPECT_EQ(library->get<AnimatorController>("waver"), controller) << "loaded once";
}

TEST_F(AnimationLoaderTest, InstallingTwiceKeepsOneService) {
  Animation& again = install_animation(tw.world, root);
  EXPECT_EQ(&again, tw.world.service<Animation>());
}

TEST_F(AnimationLoaderTest, MissingFileNamesThePathLooked) {
  const std::string message = load_error([&] { library->get<AnimationClip>("door_opn"); });
  EXPECT_THAT(message, HasSubstr((root / "animation" / "clips" / "door_opn.json").string()));
  EXPECT_THAT(message, HasSubstr("no such animation clip \"door_opn\""));
}

TEST_F(AnimationLoaderTest, SyntaxErrorNamesTheFileAndLine) {
  // The misspelt literal stands on the third line of the text, which is where the expected 3 comes
  // from.
  write("clips/broken.json", "{\n  \"length\": 1,\n  \"loop\": tru,\n  \"tracks\": []\n}\n");
  const std::string message = load_error([&] { library->get<AnimationClip>("broken"); });
  EXPECT_THAT(message, HasSubstr("broken.json:3:"));
  EXPECT_THAT(message, HasSubstr(": malformed JSON: syntax error"));
  // The tag that the JSON library puts in its own exception texts must not show through to the
  // reader.
  EXPECT_THAT(message, Not(HasSubstr("json.exception")));
}

// The parser would throw on it without saying where it stood.
TEST_F(AnimationLoaderTest, ANumberTooLargeForTheParserIsRefusedWithTheFileAndPlace) {
  // The number starts at column 12: the brace is column 1, "length" with its quotes fills 2 to 9,
  // the colon is 10 and the space 11. Its exponent is far beyond what a double can hold.
  write("clips/huge.json", R"({"length": 1e99999})");
  const std::string message = load_error([&] { library->get<AnimationClip>("huge"); });
  EXPECT_THAT(message, HasSubstr("huge.json:1:12: /length: the number 1e99999 is too large to hold"));
}

TEST_F(AnimationLoaderTest, DepthPastTheLimitAndKeysWrittenTwiceAreRefusedWithLineAndPath) {
  write("clips/deep.json", "{\"length\": 1,\n \"tracks\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  std::string message = load_error([&] { library->get<AnimationClip>("deep"); });
  EXPECT_THAT(message, HasSubstr("deep.json:2:"));
  EXPECT_THAT(message, HasSubstr(": /tracks/0/0/"));
  EXPECT_THAT(message, HasSubstr("deeper than 64 levels"));

  write("controllers/twice.json", "{\"layers\": [],\n \"layers\": []}");
  message = load_error([&] { library->get<AnimatorController>("twice"); });
  EXPECT_THAT(message, HasSubstr("twice.json:2:2: /layers: the key \"layers\" is written twice"));
}

TEST_F(AnimationLoaderTest, ControllerWithABrokenClipNamesBothFiles) {
  // The second key goes back in time from 1 to 0, so the clip's own error points at keys/1/time.
  write("clips/bad_keys.json", R"({"tracks": [{"path": "A", "property": "scale", "keys": [
      {"time": 1, "value": [1, 1, 1]}, {"time": 0, "value": [1, 1, 1]}]}]})");
  write("controllers/uses_bad.json", R"({"layers": [{"states": [{"name": "S", "clip": "bad_keys"}]}]})");
  const std::string message = load_error([&] { library->get<AnimatorController>("uses_bad"); });
  // The controller's message gives the place that asked for the clip and also carries the clip's
  // message, so both can be found from one error.
  EXPECT_THAT(message, HasSubstr("uses_bad.json: /layers/0/states/0/clip"));
  EXPECT_THAT(message, HasSubstr("bad_keys.json: /tracks/0/keys/1/time"));
}

TEST_F(AnimationLoaderTest, NamesThatLeaveTheFolderAreRefused) {
  // This file exists, so "../clips/inside" would lead to a real clip. The refusal must therefore
  // come from the name itself and not from a failed search.
  write("clips/inside.json", R"({})");
  for (const char* name : {"../clips/inside", "/etc/passwd", "", "a\\b"}) {
    EXPECT_THAT(load_error([&] { library->get<AnimationClip>(name); }), HasSubstr("bad animation clip name")) << name;
  }
}

TEST_F(AnimationLoaderTest, ANameTooLongForTheFileSystemIsNoSuchClip) {
  // Common file systems stop at about 255 bytes for one name. The resulting system error has to
  // come out as an ordinary missing clip.
  const std::string name(5000, 'd');
  const std::string message = load_error([&] { library->get<AnimationClip>(name); });
  EXPECT_THAT(message, HasSubstr("no such animation clip"));
}

TEST_F(AnimationLoaderTest, SceneFieldNamesTheControllerAsset) {
  register_animation_types(Registry::instance());
  write("clips/wave.json", R"({"length": 1})");
  write("controllers/waver.json", R"({"layers": [{"states": [{"name": "Wave", "clip": "wave"}]}]})");
  const TypeInfo* type = Registry::instance().find("Animator");
  ASSERT_NE(type, nullptr);
  const FieldInfo* field = type->field("controller");
  ASSERT_NE(field, nullptr);

  // Stands in for a scene load: asset names go straight to the library, and a request for an
  // object throws, since the controller field should never make one.
  struct Context : LoadContext {
    AssetLibrary* lib;
    explicit Context(AssetLibrary* l) : lib(l) {}
    Object& resolve_object(std::string_view) override { throw FieldError("no objects here"); }
    std::shared_ptr<const Asset> resolve_asset(std::type_index kind, std::string_view name) override {
      return lib->get(kind, name);
    }
  } context(library);
  Object& o = tw.world.create_object("Door");
  auto& animator = o.add_component<Animator>();
  // Reading the field resolves "waver" through the context and gives the controller to the
  // animator, which then stands in the first state. Writing it back must yield the asset's name,
  // so a saved scene can be read again.
  field->read(animator, Json("waver"), context);
  EXPECT_EQ(animator.current_state_name(), "Wave");
  EXPECT_EQ(field->write(animator), Json("waver"));
}

}  // namespace
}  // namespace hb
