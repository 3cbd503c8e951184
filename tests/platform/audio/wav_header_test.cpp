// WAV headers: the exact length of well-formed files, and clear refusals of broken ones.
#include <gtest/gtest.h>

#include "platform/audio/wav_header.h"
#include "tests/platform/audio/wav_fixture.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {

using namespace test;

// Feeds headers built in memory to parse_wav_header and checks the frame count and length, or the
// WavError it throws. The last test goes through read_wav_header with real files in a temporary
// directory. Fixtures that should parse vary the sample format and the chunks around the data,
// while the refused ones each break one rule and expect a message that names the file and the
// fault.
TEST(WavHeader, LengthIsFramesOverSampleRate) {
  struct Case {
    std::string bytes;
    std::uint64_t frames;
    double seconds;
  };
  // Seconds are frames divided by rate: 1764 / 22050 = 0.08.
  const Case cases[] = {
      {wav(11025), 11025, 0.5},
      {wav(1764), 1764, 0.08},
      {wav(22050, 22050, 2), 22050, 1.0},       // stereo: frames, not samples
      {wav(44100, 44100, 1, 8), 44100, 1.0},    // 8-bit
      {wav(1, 22050, 1, 24), 1, 1.0 / 22050},   // 24-bit, one frame
  };
  for (const Case& c : cases) {
    const WavInfo info = parse_wav_header(c.bytes, "fixture");
    EXPECT_EQ(info.frames, c.frames);
    EXPECT_DOUBLE_EQ(info.seconds(), c.seconds);
  }
}

TEST(WavHeader, SkipsOtherChunksIncludingOddSizedOnes) {
  const std::string bytes = riff(chunk("LIST", "INFOabc") +  // 7 bytes, padded to 8
                                 chunk("fmt ", fmt_body(1, 1, 22050, 16)) + chunk("fact", std::string(4, '\0')) +
                                 chunk("data", std::string(2 * 441, '\0')));
  // The 882 data bytes hold 441 frames of 2 bytes. A reader that forgot the pad byte after "LIST"
  // would look for "fmt " one byte too early.
  EXPECT_EQ(parse_wav_header(bytes, "fixture").frames, 441u);
}

TEST(WavHeader, AcceptsTheExtensibleFormatTag) {
  std::string fmt = fmt_body(0xFFFE, 1, 22050, 16);
  fmt += std::string(24, '\0');  // cbSize and the extension, which the length does not need
  // 200 bytes at 2 bytes a frame make 100 frames.
  EXPECT_EQ(parse_wav_header(riff(chunk("fmt ", fmt) + chunk("data", std::string(200, '\0'))), "f").frames, 100u);
}

TEST(WavHeader, RefusesBrokenFilesSayingWhatIsWrong) {
  const std::string fmt = chunk("fmt ", fmt_body(1, 1, 22050, 16));
  std::string truncated = wav(100);
  // The data chunk still claims 200 bytes, but only 190 are left.
  truncated.resize(truncated.size() - 10);
  std::string bad_block = fmt_body(1, 1, 22050, 16);
  // Offset 12 is the low byte of the block size, after tag (2), channels (2), rate (4) and byte
  // rate (4).
  bad_block[12] = 4;  // four bytes a frame for one 16-bit channel
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // In "partial frame" the data size is 3, which 2-byte frames cannot fill evenly; the pad byte
  // does not count. In "chunk past end" the whole file would be 36 bytes, so cutting it at 30
  // leaves 10 of the 16 bytes of "fmt ".
  const Case cases[] = {
      {"empty", "", "shorter than a RIFF header"},
      {"not riff", "RIFX" + wav(10).substr(4), "no RIFF/WAVE signature"},
      {"no fmt", riff(chunk("data", std::string(20, '\0'))), "before any \"fmt \" chunk"},
      {"no data", riff(fmt), "no \"data\" chunk"},
      {"nothing", riff(""), "no \"fmt \" chunk"},
      {"float", riff(chunk("fmt ", fmt_body(3, 1, 22050, 32)) + chunk("data", std::string(8, '\0'))), "is not PCM"},
      {"no channels", riff(chunk("fmt ", fmt_body(1, 0, 22050, 16)) + chunk("data", "")), "0 channels"},
      {"no rate", riff(chunk("fmt ", fmt_body(1, 1, 0, 16)) + chunk("data", "ab")), "sample rate of 0"},
      {"block size", riff(chunk("fmt ", bad_block) + chunk("data", "abcd")), "block size 4"},
      {"short fmt", riff(chunk("fmt ", "abcd") + chunk("data", "ab")), "too short"},
      {"truncated data", truncated, "truncated"},
      {"partial frame", riff(fmt + chunk("data", "abc")), "not a whole number"},
      {"no samples", riff(fmt + chunk("data", "")), "no samples"},
      {"chunk past end", riff(fmt).substr(0, 30), "runs past the end"},
  };
  for (const Case& c : cases) {
    try {
      // No such file is needed: the path is only there to be found in the message.
      parse_wav_header(c.bytes, "sounds/broken.wav");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const WavError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("sounds/broken.wav"), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(WavHeader, ReadsAFileAndNamesAMissingOne) {
  TempDir dir;
  write_bytes(dir / "click.wav", wav(1764));
  EXPECT_EQ(read_wav_header(dir / "click.wav").frames, 1764u);
  try {
    // A missing file must raise WavError as well, so callers can handle it like a broken one.
    read_wav_header(dir / "absent.wav");
    ADD_FAILURE() << "accepted a missing file";
  } catch (const WavError& e) {
    EXPECT_NE(std::string(e.what()).find("absent.wav"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hb
