// The store beside files that are not what they should be, the cases the SQLite store's own
// tests leave out: a directory where the store or its journal belongs, a write-ahead log or a
// write journal of garbage or cut inside its header, and empty sidecars. In each the game gets
// a store it can write, the log names what was found and where its bytes went, and those bytes
// are kept aside exactly as they were; nothing the file held is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "platform/backend/sqlite/sqlite_prefs.h"
#include "platform/core/log.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {
namespace fs = std::filesystem;

std::string garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// Every entry whose name holds ".broken-" and ends with `suffix` (a store aside has none).
std::vector<fs::path> kept_aside(const fs::path& dir, std::string_view suffix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".broken-") == std::string::npos) continue;
    const std::string_view rest = std::string_view(name).substr(name.find(".broken-") + 8);
    const bool has_sidecar = rest.ends_with("-wal") || rest.ends_with("-shm") || rest.ends_with("-hbj");
    if (suffix.empty() ? !has_sidecar : rest.ends_with(suffix)) found.push_back(entry.path());
  }
  return found;
}

class DamagedStoreFiles : public ::testing::Test {
 protected:
  void SetUp() override { log::set_console_level(log::Level::info); }

  // A store holding the player's progress, closed cleanly: its log folded into the file.
  void make_valid_store() {
    SqlitePrefsOpen created = SqlitePrefs::open(path_);
    ASSERT_NE(created.store, nullptr) << created.note;
    created.store->set_int("Cash", 1500);
    created.store->set_string("nameOfPlayer", "Guest");
  }

  test::TempDir dir_;
  fs::path path_ = dir_ / "prefs.sqlite3";
  fs::path wal_ = path_.string() + "-wal";
  fs::path journal_ = path_.string() + "-hbj";
};

TEST_F(DamagedStoreFiles, ADamagedSidecarIsKeptAsideAndTheProgressStays) {
  struct Case {
    const char* name;
    bool journal;  // else the write-ahead log
    std::string bytes;
    const char* note;  // empty: nothing worth a word, nothing kept aside
  };
  const std::string journal_head_only = [] {
    std::string bytes(4096 + 100, '\0');
    const std::uint64_t magic = 0x314C4E524A424823ull;
    const std::uint64_t capacity = 16u << 20;
    std::memcpy(bytes.data(), &magic, 8);
    std::memcpy(bytes.data() + 8, &capacity, 8);
    return bytes;
  }();
  const Case cases[] = {
      {"garbage log", false, garbage(3 * 4120 + 32, 1), "its header is not a write-ahead log header"},
      {"log cut inside its header", false, std::string("\x37\x7f\x06\x82\0\x2d\xe2\x18", 8),
       "it is 8 bytes, shorter than its own header"},
      {"empty log", false, "", ""},
      {"garbage journal", true, garbage(70000, 2), "its header is not a write journal's"},
      {"journal cut after its header", true, journal_head_only,
       "it holds a ring of 16777216 bytes in 4196 bytes, not one of 16777216"},
      {"empty journal", true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path());
    fs::create_directory(dir_.path());
    make_valid_store();
    const fs::path& file = c.journal ? journal_ : wal_;
    test::write_bytes(file, c.bytes);
    const std::string suffix = c.journal ? "-hbj" : "-wal";

    ::testing::internal::CaptureStderr();
    SqlitePrefsOpen opened = SqlitePrefs::open(path_);
    const std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_NE(opened.store, nullptr) << opened.note;
    EXPECT_EQ(opened.store->get_int("Cash"), 1500);
    EXPECT_EQ(opened.store->get_string("nameOfPlayer"), "Guest");
    const std::vector<fs::path> aside = kept_aside(dir_.path(), suffix);
    if (*c.note == '\0') {
      EXPECT_EQ(opened.note, "");
      EXPECT_TRUE(aside.empty());
    } else {
      EXPECT_NE(opened.note.find(file.string()), std::string::npos) << opened.note;
      EXPECT_NE(opened.note.find(c.note), std::string::npos) << opened.note;
      EXPECT_NE(log.find("error: " + opened.note), std::string::npos) << log;
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(test::read_bytes(aside[0]), c.bytes);
      EXPECT_NE(opened.note.find(aside[0].string()), std::string::npos) << opened.note;
    }
    // The store goes on saving after the repair.
    opened.store->set_int("Cash", 1600);
    opened.store.reset();
    SqlitePrefsOpen again = SqlitePrefs::open(path_);
    ASSERT_NE(again.store, nullptr) << again.note;
    EXPECT_EQ(again.note, "");
    EXPECT_EQ(again.store->get_int("Cash"), 1600);
  }
}

// A directory cannot be copied and holds the name the store needs: it is moved aside whole,
// with what is inside it.
TEST_F(DamagedStoreFiles, ADirectoryInThePlaceOfAFileIsMovedAsideWithItsContents) {
  for (const bool journal : {false, true}) {
    SCOPED_TRACE(journal ? "in the journal's place" : "in the store's place");
    fs::remove_all(dir_.path());
    fs::create_directory(dir_.path());
    if (journal) make_valid_store();
    const fs::path& taken = journal ? journal_ : path_;
    if (journal) fs::remove(taken);
    fs::create_directory(taken);
    test::write_bytes(taken / "notes.txt", "left here by somebody");

    ::testing::internal::CaptureStderr();
    SqlitePrefsOpen opened = SqlitePrefs::open(path_);
    const std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_NE(opened.store, nullptr) << opened.note;
    EXPECT_NE(opened.note.find(taken.string()), std::string::npos) << opened.note;
    EXPECT_NE(log.find("error: " + opened.note), std::string::npos) << log;
    const std::vector<fs::path> aside = kept_aside(dir_.path(), journal ? "-hbj" : "");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside[0]));
    EXPECT_EQ(test::read_bytes(aside[0] / "notes.txt"), "left here by somebody");
    EXPECT_EQ(opened.store->get_int("Cash"), journal ? 1500 : 0);
    opened.store->set_int("XP", 25);
    EXPECT_EQ(opened.store->get_int("XP"), 25);
  }
}

}  // namespace
}  // namespace hb
