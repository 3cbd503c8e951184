// The game's sound list, and what the list parser refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/sound_list.h"

namespace hb {
namespace {

TEST(SoundList, TheGamesListParsesAndEverySoundHasACaption) {
  const SoundPaths paths = default_sound_paths();
  const SoundList list = SoundList::load(paths.list);
  ASSERT_FALSE(list.entries().empty());
  for (const SoundEntry& e : list.entries()) {
    EXPECT_FALSE(e.caption.empty()) << e.name;
    if (e.kind == SoundKind::voice) {
      EXPECT_FALSE(e.text.empty()) << e.name;
      EXPECT_NE(e.caption.find(e.text), std::string::npos) << e.name << ": a voice's caption says its words";
    }
  }
}

// Whatever the build made from the list must load, with a real length. Skipped where the
// build could not run sox and espeak-ng.
TEST(SoundList, EveryGeneratedSoundLoads) {
  const SoundPaths paths = default_sound_paths();
  const SoundList list = SoundList::load(paths.list);
  if (!std::filesystem::exists(paths.wav_dir / (list.entries().front().name + ".wav")))
    GTEST_SKIP() << "no generated sounds in " << paths.wav_dir;
  for (const SoundEntry& e : list.entries()) {
    try {
      auto clip = load_audio_clip(list, paths.wav_dir, "sounds/" + e.name);
      EXPECT_GT(clip->length, 0.02f) << e.name;
      EXPECT_LT(clip->length, 20.0f) << e.name;
      EXPECT_EQ(clip->sample_rate, 22050) << e.name;
    } catch (const AssetError& err) {
      ADD_FAILURE() << err.what();
    }
  }
}

TEST(SoundList, RefusesBrokenEntriesNamingTheEntry) {
  struct Case {
    const char* what;
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"syntax", R"({"sounds": [)", "list.json: "},
      {"no array", R"({"sound": []})", "\"sounds\" array"},
      {"no caption", R"({"sounds": [{"name": "a", "kind": "voice", "text": "Hi"}]})", "sound 0 (\"a\"): no \"caption\""},
      {"empty caption", R"({"sounds": [{"name": "a", "kind": "voice", "text": "Hi", "caption": ""}]})",
       "\"caption\" must be a non-empty string"},
      {"kind", R"({"sounds": [{"name": "a", "kind": "music", "caption": "x"}]})", "kind \"music\""},
      {"name", R"({"sounds": [{"name": "Door Open", "kind": "voice", "text": "x", "caption": "x"}]})", "a-z, 0-9 and _"},
      {"no name", R"({"sounds": [{"kind": "voice", "text": "x", "caption": "x"}]})", "sound 0: no \"name\""},
      {"twice", R"({"sounds": [{"name": "a", "kind": "voice", "text": "x", "caption": "x"},
                                {"name": "a", "kind": "voice", "text": "y", "caption": "y"}]})",
       "sound 1 (\"a\"): the name is used twice"},
      {"no recipe", R"({"sounds": [{"name": "a", "kind": "effect", "caption": "x"}]})", "exactly one of \"sox\""},
      {"both recipes", R"({"sounds": [{"name": "a", "kind": "effect", "caption": "x", "sox": ["synth 1 sine 1"],
                                       "mix": [["synth 1 sine 1"], ["synth 1 sine 2"]]}]})",
       "exactly one of \"sox\""},
      {"sox not strings", R"({"sounds": [{"name": "a", "kind": "effect", "caption": "x", "sox": "synth 1 sine 1"}]})",
       "\"sox\" must be"},
      {"one layer", R"({"sounds": [{"name": "a", "kind": "effect", "caption": "x", "mix": [["synth 1 sine 1"]]}]})",
       "at least two layers"},
      {"voice without text", R"({"sounds": [{"name": "a", "kind": "voice", "caption": "x"}]})", "no \"text\""},
      {"key twice", R"({"sounds": [{"name": "a", "kind": "voice", "text": "x", "caption": "x", "text": "y"}]})",
       "list.json:1:73: /sounds/0/text: the key \"text\" is written twice"},
      {"too deep", R"({"sounds": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
       "deeper than 64 levels"},
      {"number too large", R"({"sounds": [], "gain": 1e99999})", "number overflow"},
  };
  for (const Case& c : cases) {
    try {
      SoundList::parse(c.json, "list.json");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const SoundListError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("list.json"), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(SoundList, FindsByName) {
  const SoundList list = SoundList::parse(
      R"({"sounds": [{"name": "a", "kind": "voice", "text": "Hi", "caption": "Hi"},
                     {"name": "b", "kind": "effect", "caption": "[b]", "sox": ["synth 1 sine 1"]}]})",
      "list.json");
  ASSERT_TRUE(list.find("b"));
  EXPECT_EQ(list.find("b")->caption, "[b]");
  EXPECT_EQ(list.find("a")->kind, SoundKind::voice);
  EXPECT_EQ(list.find("c"), nullptr);
}

}  // namespace
}  // namespace hb
