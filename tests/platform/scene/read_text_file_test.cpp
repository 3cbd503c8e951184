// Reading a scene's text: every byte comes back as written, whatever the size against the
// reader's chunks, and a missing file is named.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/scene/scene_file.h"
#include "tests/platform/temp_dir.h"

namespace hb::test {
namespace {

// Bytes that a text-mode or character-by-character read could drop or change.
std::string text_of_size(std::size_t size) {
  const std::string pattern = "{\"a\": 1}\r\n\t\xc3\xa9\0z\n";
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; text.size() < size; ++i) text += pattern[i % (pattern.size() + 1)];
  return text;
}

TEST(ReadTextFileTest, EveryByteComesBackAtSizesAroundTheReadChunk) {
  TempDir dir;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                           std::size_t{65537}, std::size_t{1000003}}) {
    const std::string written = text_of_size(size);
    const auto file = dir / ("scene_" + std::to_string(size) + ".json");
    std::ofstream(file, std::ios::binary) << written;
    std::string read = "left over";
    std::string error;
    ASSERT_TRUE(read_text_file(file, read, error)) << size << ": " << error;
    EXPECT_EQ(read.size(), size);
    EXPECT_TRUE(read == written) << "the bytes of a " << size << "-byte file differ";
  }
}

TEST(ReadTextFileTest, AMissingFileIsNamed) {
  TempDir dir;
  std::string read;
  std::string error;
  EXPECT_FALSE(read_text_file(dir / "gone.json", read, error));
  EXPECT_NE(error.find("gone.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace hb::test
