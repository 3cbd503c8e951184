// Pictures named by scenes: the size comes from the PNG header; a missing, broken or
// out-of-folder picture is refused with its name and file.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ui/sprite.h"
#include "tests/platform/temp_dir.h"
#include "hb_build_paths.h"

namespace hb {
namespace {

// Builds small PNG files in a temporary folder, loads them back as sprites and checks the size,
// name and file reported, or the text of the refusal. Each fixture test writes its files first,
// then calls the loader directly, through refusal() when an AssetError is expected, or through an
// AssetLibrary. The last test leaves the fixture aside and reads the real content folder, so it
// depends on the materials having been built.
std::string png_header(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  // The explicit length keeps the zero bytes: built from the bare literal, the string would end at
  // the first one and come out empty.
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (std::uint32_t v : {width, height}) {
    // Highest byte first, as PNG stores its integers: 300 becomes 00 00 01 2c.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
  }
  bytes += std::string("\x08\x06\0\0\0", 5);
  return bytes;
}

class SpriteTest : public ::testing::Test {
 protected:
  SpriteTest() {
    // write_bytes creates no folders and reports no failed open, so the folders must exist before
    // a test writes into them.
    std::filesystem::create_directories(dir / "pictures" / "hud");
    std::filesystem::create_directories(dir / "made");
  }
  // Returns the refusal's message, or "(accepted)" when the load succeeds, which matches none of
  // the expected texts. Exceptions of other types pass through and fail the test.
  std::string refusal(std::string_view name) {
    try {
      ui::load_sprite(dir.path(), name, dir / "made");
    } catch (const AssetError& e) {
      return e.what();
    }
    return "(accepted)";
  }
  test::TempDir dir;
};

TEST_F(SpriteTest, SizeComesFromThePngHeader) {
  test::write_bytes(dir / "pictures/hud/pause.png", png_header(300, 128));
  for (const char* name : {"hud/pause", "hud/pause.png"}) {
    auto sprite = ui::load_sprite(dir.path(), name);
    EXPECT_EQ(sprite->size, glm::vec2(300, 128)) << name;
    EXPECT_EQ(sprite->name, name);
    EXPECT_EQ(sprite->file, dir / "pictures/hud/pause.png");
  }
}

TEST_F(SpriteTest, ThroughTheAssetLibraryOneCopyIsShared) {
  test::write_bytes(dir / "pictures/coin.png", png_header(64, 64));
  AssetLibrary library;
  ui::set_sprite_loader(library, dir.path());
  auto a = library.get<ui::Sprite>("coin");
  EXPECT_EQ(a, library.get<ui::Sprite>("coin"));
  EXPECT_EQ(a->size, glm::vec2(64, 64));
}

TEST_F(SpriteTest, BadPicturesAreRefusedByNameAndFile) {
  test::write_bytes(dir / "pictures/notes.png", "just some text, no picture here");
  // One zero side is enough for a refusal, even behind a valid signature.
  test::write_bytes(dir / "pictures/empty.png", png_header(0, 10));
  struct Case {
    const char* name;
    const char* says;
  };
  const Case cases[] = {
      {"missing", "picture \"missing\": cannot open"},
      {"notes", "is not a PNG file"},
      {"empty", "has a zero size"},
      {"../secret", "outside content/pictures/"},
      {"/etc/passwd", "outside content/pictures/"},
      {"", "an empty name"},
      {"materials/../../secret", "outside content/pictures/"},
      {"materials/absent", "cannot open"},
  };
  for (const Case& c : cases) EXPECT_NE(refusal(c.name).find(c.says), std::string::npos) << c.name << ": " << refusal(c.name);
  EXPECT_NE(refusal("notes").find((dir / "pictures/notes.png").string()), std::string::npos);
}

TEST_F(SpriteTest, MaterialNamesComeFromTheMaterialsFolderNotThePictures) {
  // Same file name, different sizes: 256 or 8 tells which folder was read.
  test::write_bytes(dir / "made/brick.png", png_header(256, 256));
  test::write_bytes(dir / "pictures/brick.png", png_header(8, 8));
  auto made = ui::load_sprite(dir.path(), "materials/brick", dir / "made");
  EXPECT_EQ(made->file, dir / "made/brick.png");
  EXPECT_EQ(made->size, glm::vec2(256, 256));
  // Only the exact folder word switches: a picture folder of a similar name stays a picture.
  std::filesystem::create_directories(dir / "pictures/materials_old");
  test::write_bytes(dir / "pictures/materials_old/brick.png", png_header(8, 8));
  EXPECT_EQ(ui::load_sprite(dir.path(), "materials_old/brick", dir / "made")->file,
            dir / "pictures/materials_old/brick.png");
}

// The build made every listed material, at its listed size, where scenes find it.
TEST(MaterialSet, EveryListedMaterialLoadsAtItsSize) {
  std::ifstream in(std::filesystem::path(HB_CONTENT_DIR) / "materials" / "materials.json");
  ASSERT_TRUE(in) << "no material list";
  const nlohmann::json list = nlohmann::json::parse(in);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(list.empty());
  for (const auto& entry : list) {
    const std::string name = "materials/" + entry.at("name").get<std::string>();
    // No materials folder is passed, so this also covers the loader's default one.
    const auto sprite = ui::load_sprite(HB_CONTENT_DIR, name);
    const float size = entry.at("size").get<float>();
    EXPECT_EQ(sprite->size, glm::vec2(size, size)) << name;
  }
}

}  // namespace
}  // namespace hb
