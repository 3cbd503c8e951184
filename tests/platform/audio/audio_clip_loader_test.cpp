// The AudioClip loader: list entry plus WAV header, through the asset library.
#include <gtest/gtest.h>

#include "platform/audio/audio_clip_loader.h"
#include "tests/platform/audio/wav_fixture.h"
#include "tests/platform/temp_dir.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

using namespace test;

// Tests the AudioClip loader, which joins an entry of the sound list with the header of the
// matching WAV file. The fixture writes this list and its WAV files to a temporary folder and
// points an AssetLibrary at them. Two entries have good files, "broken" gets a truncated one and
// "not_made" gets none, so the refusals can be told apart. The tests then fetch clips by name and
// check the fields, or the text of the AssetError.
constexpr const char* kList = R"({"sounds": [
  {"name": "door_open", "kind": "effect", "source": "Door", "caption": "creaks open", "sox": ["synth 0.5 sine 300"]},
  {"name": "hello", "kind": "voice", "source": "Owner", "caption": "Hello?", "text": "Hello?"},
  {"name": "broken", "kind": "effect", "source": "Radio", "caption": "[crackle]", "sox": ["synth 0.1 sine 300"]},
  {"name": "not_made", "kind": "effect", "source": "Fridge", "caption": "[hum]", "sox": ["synth 0.1 sine 50"]}
]})";

class AudioClipLoaderTest : public ::testing::Test {
 protected:
  AudioClipLoaderTest() {
    write_bytes(dir / "sounds.json", kList);
    // 11025 frames at 22050 a second give exactly half a second.
    write_bytes(dir / "door_open.wav", wav(11025));
    write_bytes(dir / "hello.wav", wav(31734));
    // Only the first 50 bytes are kept, so the file ends before its 100 frames do.
    write_bytes(dir / "broken.wav", wav(100).substr(0, 50));
    set_audio_clip_loader(library, SoundPaths{dir / "sounds.json", dir.path()});
  }

  // Gives the message of the refusal; a clip that loads after all is recorded as a failure and
  // yields an empty string.
  std::string error_for(std::string_view name) {
    try {
      library.get<AudioClip>(name);
    } catch (const AssetError& e) {
      return e.what();
    }
    ADD_FAILURE() << name << " loaded";
    return {};
  }

  // Declared before the library, so the folder outlives it.
  TempDir dir;
  AssetLibrary library;
};

TEST_F(AudioClipLoaderTest, AClipHasTheExactLengthOfItsWavAndTheListsCaption) {
  auto clip = library.get<AudioClip>("sounds/door_open");
  ASSERT_TRUE(clip);
  // An exact comparison is fine here because 0.5 has an exact binary form.
  EXPECT_EQ(clip->length, 0.5f);
  EXPECT_EQ(clip->frames, 11025u);
  EXPECT_EQ(clip->caption, "[Door] creaks open") << "the caption names its source";
  EXPECT_EQ(clip->file, (dir / "door_open.wav").string());
  EXPECT_EQ(clip->name, "sounds/door_open");
  // Asked for without the "sounds/" prefix that the other name carries; both forms find their
  // entry.
  auto voice = library.get<AudioClip>("hello");
  // Divided as doubles and narrowed once to float, about 1.439 seconds. Dividing as floats could
  // round differently and miss an exact comparison.
  EXPECT_EQ(voice->length, static_cast<float>(31734.0 / 22050.0));
  EXPECT_EQ(voice->caption, "[Owner] Hello?");
  EXPECT_EQ(library.get<AudioClip>("sounds/door_open"), clip);  // loaded once, shared
}

TEST_F(AudioClipLoaderTest, RefusalsNameTheSoundAndWhatIsWrong) {
  struct Case {
    const char* name;
    std::vector<std::string> says;
  };
  // Each message must repeat the name as it was asked for, with or without the prefix, next to the
  // reason.
  const Case cases[] = {
      {"sounds/doorbell", {"\"sounds/doorbell\"", "not in the sound list"}},
      {"not_made", {"\"not_made\"", "not_made.wav", "does not exist", "`sounds`"}},
      {"sounds/broken", {"\"sounds/broken\"", "broken.wav", "truncated"}},
  };
  for (const Case& c : cases) {
    const std::string message = error_for(c.name);
    for (const std::string& part : c.says) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

TEST_F(AudioClipLoaderTest, ABrokenListFailsEveryClipNamingTheList) {
  // The entry lacks fields that the good entries have, such as its source and caption, and that
  // makes the list unusable.
  write_bytes(dir / "bad.json", R"({"sounds": [{"name": "x", "kind": "effect"}]})");
  AssetLibrary other;
  set_audio_clip_loader(other, SoundPaths{dir / "bad.json", dir.path()});
  // Asked twice, because a first failure must not leave behind an empty list or a null clip that
  // would change the second answer.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      other.get<AudioClip>("x");
      ADD_FAILURE() << "loaded from a broken list";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
  }
}

TEST_F(AudioClipLoaderTest, ThroughTheWorldsLibrary) {
  TestWorld tw;
  // The same loader is set on a library owned by a world, and the clip is then fetched through the
  // service lookup, as game code would do it.
  AssetLibrary& lib = tw.world.add_service<AssetLibrary>();
  set_audio_clip_loader(lib, SoundPaths{dir / "sounds.json", dir.path()});
  EXPECT_EQ(tw.world.service<AssetLibrary>()->get<AudioClip>("sounds/door_open")->length, 0.5f);
}

}  // namespace
}  // namespace hb
