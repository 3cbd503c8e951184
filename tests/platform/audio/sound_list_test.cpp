// The game's sound list, and what the list parser refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/audio_clip_loader.h"
#include "platform/audio/sound_list.h"

namespace hb {
namespace {

// The sounds that warn of danger say so, and so point to where they come from; the music is
// on the music volume.
TEST(SoundList, DangerAndMusicAreMarked) {
  // Loads the game's own list, not a fixture, so renaming or unmarking one of these sounds in the
  // data fails here.
  const SoundList list = SoundList::load(default_sound_paths().list);
  for (const char* name : {"dog_bark", "cctv_alarm", "neighbour_hey", "neighbour_find_you", "owner_steps_outside"}) {
    // ASSERT leaves the test when a name is missing, because the next line dereferences the
    // pointer that find returns.
    ASSERT_TRUE(list.find(name)) << name;
    EXPECT_TRUE(list.find(name)->warning) << name;
  }
  EXPECT_FALSE(list.find("door_open")->warning);
  EXPECT_TRUE(list.find("music_menu")->music);
  EXPECT_FALSE(list.find("dog_bark")->music);
  EXPECT_EQ(shown_caption(*list.find("neighbour_hey")), "[Owner] Hey! Who are you?");
  EXPECT_EQ(shown_caption(*list.find("dog_bark")), "[Dog] barks");
  // Starting rfind at position 0 lets it match only at index 0, so this is a prefix check:
  // "[Alarm]" must come first, and the words after it are free to change.
  EXPECT_EQ(shown_caption(*list.find("cctv_alarm")).rfind("[Alarm]", 0), 0u);
}

TEST(SoundList, TheGamesListParsesAndEverySoundHasACaption) {
  const SoundPaths paths = default_sound_paths();
  const SoundList list = SoundList::load(paths.list);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(list.entries().empty());
  for (const SoundEntry& e : list.entries()) {
    EXPECT_FALSE(e.caption.empty()) << e.name;
    EXPECT_FALSE(e.source.empty()) << e.name;
    // Only voices are held to having words; an effect is made from a recipe and may leave its text
    // empty.
    if (e.kind == SoundKind::voice) {
      EXPECT_FALSE(e.text.empty()) << e.name;
      // A substring match, so the caption may add something around the spoken words but may not
      // reword them.
      EXPECT_NE(e.caption.find(e.text), std::string::npos) << e.name << ": a voice's caption says its words";
    }
  }
}

// Whatever the build made from the list must load, with a real length. Skipped where the
// build could not run sox and espeak-ng.
TEST(SoundList, EveryGeneratedSoundLoads) {
  const SoundPaths paths = default_sound_paths();
  const SoundList list = SoundList::load(paths.list);
  // The first entry's file stands for the whole generated set. If it is absent the test is
  // skipped; if it is there, a later sound that is missing or does not load counts as a failure,
  // not a skip.
  if (!std::filesystem::exists(paths.wav_dir / (list.entries().front().name + ".wav")))
    GTEST_SKIP() << "no generated sounds in " << paths.wav_dir;
  for (const SoundEntry& e : list.entries()) {
    // The try sits inside the loop so that one sound that does not load is reported and the rest
    // are still checked.
    try {
      auto clip = load_audio_clip(list, paths.wav_dir, "sounds/" + e.name);
      // Both bounds are strict, so a clip with a length of zero fails.
      EXPECT_GT(clip->length, 0.02f) << e.name;
      EXPECT_LT(clip->length, 20.0f) << e.name;
      EXPECT_EQ(clip->sample_rate, 22050) << e.name;
    } catch (const AssetError& err) {
      ADD_FAILURE() << err.what();
    }
  }
}

// Each case is a small list that must be refused with SoundListError, and the message must name
// both the file and the fault.
TEST(SoundList, RefusesBrokenEntriesNamingTheEntry) {
  struct Case {
    const char* what;
    const char* json;
    // A fragment the message must contain, not the whole text, so the wording around it can
    // change.
    const char* message;
  };
  // Positions are line:column, counted from 1. In "syntax" the text is 12 characters long, so the
  // error stands at column 13, just past the end. Raw strings keep their line breaks and
  // indentation: in "number too large" 30 spaces and the 8 characters of the key put the number at
  // 2:39, so reindenting that line changes the expected column. Sounds are counted from 0, which
  // makes the second "a" sound 1. The "kind" entry also lacks a source, yet its message must speak
  // of the kind.
  const Case cases[] = {
      {"no source", R"({"sounds": [{"name": "a", "kind": "voice", "text": "Hi", "caption": "Hi"}]})", "no \"source\""},
      {"warning not a flag", R"({"sounds": [{"name": "a", "kind": "voice", "source": "s", "text": "Hi", "caption": "Hi",
                                              "warning": "yes"}]})", "\"warning\" must be true or false"},
      {"syntax", R"({"sounds": [)", "list.json:1:13: malformed JSON"},
      {"no array", R"({"sound": []})", "\"sounds\" array"},
      {"no caption", R"({"sounds": [{"name": "a", "kind": "voice", "source": "s", "text": "Hi"}]})", "sound 0 (\"a\"): no \"caption\""},
      {"empty caption", R"({"sounds": [{"name": "a", "kind": "voice", "source": "s", "text": "Hi", "caption": ""}]})",
       "\"caption\" must be a non-empty string"},
      {"kind", R"({"sounds": [{"name": "a", "kind": "music", "caption": "x"}]})", "kind \"music\""},
      {"name", R"({"sounds": [{"name": "Door Open", "kind": "voice", "source": "s", "text": "x", "caption": "x"}]})", "a-z, 0-9 and _"},
      {"no name", R"({"sounds": [{"kind": "voice", "source": "s", "text": "x", "caption": "x"}]})", "sound 0: no \"name\""},
      {"twice", R"({"sounds": [{"name": "a", "kind": "voice", "source": "s", "text": "x", "caption": "x"},
                                {"name": "a", "kind": "voice", "source": "s", "text": "y", "caption": "y"}]})",
       "sound 1 (\"a\"): the name is used twice"},
      {"no recipe", R"({"sounds": [{"name": "a", "kind": "effect", "source": "s", "caption": "x"}]})", "exactly one of \"sox\""},
      {"both recipes", R"({"sounds": [{"name": "a", "kind": "effect", "source": "s", "caption": "x", "sox": ["synth 1 sine 1"],
                                       "mix": [["synth 1 sine 1"], ["synth 1 sine 2"]]}]})",
       "exactly one of \"sox\""},
      {"sox not strings", R"({"sounds": [{"name": "a", "kind": "effect", "source": "s", "caption": "x", "sox": "synth 1 sine 1"}]})",
       "\"sox\" must be"},
      {"one layer", R"({"sounds": [{"name": "a", "kind": "effect", "source": "s", "caption": "x", "mix": [["synth 1 sine 1"]]}]})",
       "at least two layers"},
      {"voice without text", R"({"sounds": [{"name": "a", "kind": "voice", "source": "s", "caption": "x"}]})", "no \"text\""},
      {"key twice", R"({"sounds": [{"name": "a", "kind": "voice", "source": "s", "text": "x", "caption": "x", "text": "y"}]})",
       "list.json:1:88: /sounds/0/text: the key \"text\" is written twice"},
      {"too deep", R"({"sounds": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
       "deeper than 64 levels"},
      {"number too large", R"({"sounds": [],
                              "gain": 1e99999})", "list.json:2:39: /gain: the number 1e99999 is too large to hold"},
      {"syntax names the line", "{\"sounds\": [\n  {\"name\": \"a\",, }]}", "list.json:2:16: malformed JSON: syntax error"},
      {"misspelt optional key", R"({"sounds": [{"name": "a", "kind": "voice", "source": "s", "text": "x", "caption": "x",
                                 "warnign": true}]})", "sound 0 (\"a\"): unknown key \"warnign\""},
  };
  for (const Case& c : cases) {
    try {
      // The second argument is only the name the messages use; the JSON itself comes from the
      // string.
      SoundList::parse(c.json, "list.json");
      // Reached only when parse did not throw, which is the failure this test looks for.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const SoundListError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("list.json"), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(SoundList, FindsByName) {
  // The smallest entry of each kind that parses: a voice needs text, an effect needs one recipe,
  // here "sox".
  const SoundList list = SoundList::parse(
      R"({"sounds": [{"name": "a", "kind": "voice", "source": "s", "text": "Hi", "caption": "Hi"},
                     {"name": "b", "kind": "effect", "source": "s", "caption": "[b]", "sox": ["synth 1 sine 1"]}]})",
      "list.json");
  ASSERT_TRUE(list.find("b"));
  EXPECT_EQ(list.find("b")->caption, "[b]");
  EXPECT_EQ(list.find("a")->kind, SoundKind::voice);
  // An unknown name gives a null pointer and not an exception, so callers can test the result.
  EXPECT_EQ(list.find("c"), nullptr);
}

}  // namespace
}  // namespace hb
