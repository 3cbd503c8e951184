// Where the data folder is, that it gets created, and what is said when it cannot be.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/services/data_dir.h"
#include "tests/platform/read_only_path.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {
namespace fs = std::filesystem;

// Checks how the data folder is picked from an override, the XDG setting and the home folder, that
// it is created on disk, and what error is reported when that fails. The candidates are passed in
// as arguments, so the tests work in a temporary folder and leave the environment alone.
TEST(DataDirTest, ChoosesOverrideThenXdgThenHome) {
  test::TempDir dir;
  const std::string xdg = (dir / "xdg").string();
  const std::string home = (dir / "home").string();
  struct Case {
    std::optional<fs::path> override_path;
    std::string xdg;
    std::string home;
    fs::path expected;
  };
  const Case cases[] = {
      {dir / "given" / "deep", xdg, home, dir / "given" / "deep"},
      {std::nullopt, xdg, home, dir / "xdg" / "housebreak"},
      {std::nullopt, "", home, dir / "home" / ".local" / "share" / "housebreak"},
      {std::nullopt, "relative/xdg", home, dir / "home" / ".local" / "share" / "housebreak"},
  };
  // The override is used as given, while the other two get "housebreak" appended. A relative XDG
  // path is passed over in favour of home. The last two rows give the same folder, so the last one
  // also shows that an existing folder is accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.string());
    const DataDir result = resolve_data_dir(c.override_path, c.xdg, c.home);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.path, c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

TEST(DataDirTest, FailuresNameTheFolderAndWhy) {
  test::TempDir dir;
  test::write_bytes(dir / "file", "not a folder");
  // A regular file stands where a parent folder is needed, so creation must fail; the path is then
  // left empty and the error names the folder asked for.
  const DataDir under_a_file = resolve_data_dir(dir / "file" / "sub", "", "");
  EXPECT_FALSE(under_a_file.ok());
  EXPECT_TRUE(under_a_file.path.empty());
  EXPECT_NE(under_a_file.error.find((dir / "file" / "sub").string()), std::string::npos)
      << under_a_file.error;

  const DataDir is_a_file = resolve_data_dir(dir / "file", "", "");
  EXPECT_NE(is_a_file.error.find("not a folder"), std::string::npos) << is_a_file.error;

  const DataDir nowhere = resolve_data_dir(std::nullopt, "", "");
  EXPECT_NE(nowhere.error.find("neither XDG_DATA_HOME nor HOME"), std::string::npos);

  // A folder that is there but cannot be written is no failure: the game plays in memory.
  fs::create_directory(dir / "locked");
  {
    test::ReadOnlyPath read_only(dir / "locked");
    // The read-only checks run only if the folder really refuses writes, which permission bits do
    // not ensure for every user, root for one.
    if (read_only.holds()) {
      const DataDir locked = resolve_data_dir(dir / "locked", "", "");
      EXPECT_TRUE(locked.ok()) << locked.error;
      EXPECT_TRUE(locked.read_only);
      EXPECT_EQ(locked.path, dir / "locked");
      EXPECT_FALSE(resolve_data_dir(dir / "locked" / "new", "", "").ok()) << "nothing can be made inside it";
    }
  }
  // The same flag must stay false for a writable folder, or the check on the locked one would
  // prove nothing.
  EXPECT_FALSE(resolve_data_dir(dir.path(), "", "").read_only);
}

}  // namespace
}  // namespace hb
