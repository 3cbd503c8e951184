// The SQLite store's own promises: what was set survives a reopen and a killed process, files
// that are not a valid store are kept aside byte for byte, run-time failures are reported and
// never thrown, and rows written by something else are skipped rather than trusted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/backend/sqlite/sqlite_prefs.h"
#include "platform/core/log.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {
namespace fs = std::filesystem;

// A raw connection for setting up files the store must cope with.
class RawDb {
 public:
  explicit RawDb(const fs::path& path) { sqlite3_open(path.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void exec(const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : sql);
  }
  int scalar(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    const int value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
  }
  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

std::vector<fs::path> aside_files(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".broken-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { log::set_console_level(log::Level::info); }

  SqlitePrefsOpen open_store() { return SqlitePrefs::open(path_); }

  // Captures what opening logs, so a test can check that the player is told.
  SqlitePrefsOpen open_logged(std::string& log) {
    ::testing::internal::CaptureStderr();
    SqlitePrefsOpen opened = open_store();
    log = ::testing::internal::GetCapturedStderr();
    return opened;
  }

  // A real store holding many rows, closed cleanly (so its log is folded into the file).
  std::string valid_store_bytes() {
    {
      SqlitePrefsOpen opened = open_store();
      for (int i = 0; i < 300; ++i) {
        opened.store->set_string(indexed_key("Item", i), std::string(200, static_cast<char>('a' + i % 26)));
      }
    }
    std::string bytes = test::read_bytes(path_);
    fs::remove(path_);
    return bytes;
  }

  test::TempDir dir_;
  fs::path path_ = dir_ / "prefs.sqlite3";
};

TEST_F(SqlitePrefsTest, ValuesSurviveReopenInAWalFile) {
  {
    SqlitePrefsOpen opened = open_store();
    ASSERT_NE(opened.store, nullptr);
    opened.store->set_int("Cash", 1500);
    opened.store->set_string("nameOfPlayer", "Guest");
    opened.store->set_int("Item7", 3);
    opened.store->delete_key("Item7");
  }
  // Byte 18 of the header is the file format's write version: 2 means WAL.
  EXPECT_EQ(test::read_bytes(path_).at(18), 2);
  SqlitePrefsOpen reopened = open_store();
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.note, "");
  EXPECT_EQ(reopened.store->entries(),
            (std::vector<PrefEntry>{{"Cash", PrefKind::integer, 1500, ""},
                                    {"nameOfPlayer", PrefKind::text, 0, "Guest"}}));
}

TEST_F(SqlitePrefsTest, ASetSurvivesTheProcessBeingKilled) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqlitePrefsOpen opened = open_store();
    if (opened.store) {
      opened.store->set_int("Cash", 42);
      opened.store->set_string("sysString", "-8584040466564775808");
    }
    raise(SIGKILL);  // no destructor, no close, no checkpoint
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  SqlitePrefsOpen reopened = open_store();
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.note, "");
  EXPECT_EQ(reopened.store->get_int("Cash"), 42);
  EXPECT_EQ(reopened.store->get_string("sysString"), "-8584040466564775808");
}

TEST_F(SqlitePrefsTest, ASecondConnectionSeesASetAtOnce) {
  SqlitePrefsOpen first = open_store();
  first.store->set_int("CurrentEnergy", 4);
  SqlitePrefsOpen second = open_store();
  ASSERT_NE(second.store, nullptr);
  EXPECT_EQ(second.store->get_int("CurrentEnergy"), 4);
}

// Sets stay in the write-ahead log until the engine checkpoints: a copy of the main file alone
// lacks them before, and has them after.
TEST_F(SqlitePrefsTest, OnlyACheckpointFoldsTheLogIntoTheFile) {
  SqlitePrefsOpen opened = open_store();
  opened.store->set_int("XP", 250);
  for (int i = 0; i < 2000; ++i) opened.store->set_int("Cash", i);  // well past SQLite's 1000-page default

  const fs::path before = dir_ / "before.sqlite3";
  fs::copy_file(path_, before);
  EXPECT_EQ(SqlitePrefs::open(before).store->get_int("XP", -1), -1);

  opened.store->checkpoint();
  const fs::path after = dir_ / "after.sqlite3";
  fs::copy_file(path_, after);
  SqlitePrefsOpen copy = SqlitePrefs::open(after);
  EXPECT_EQ(copy.store->get_int("XP", -1), 250);
  EXPECT_EQ(copy.store->get_int("Cash", -1), 1999);
}

TEST_F(SqlitePrefsTest, AnEmptyFileBecomesAStoreWithoutFuss) {
  test::write_bytes(path_, "");
  SqlitePrefsOpen opened = open_store();
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.note, "");
  EXPECT_TRUE(aside_files(dir_.path()).empty());
  opened.store->set_int("FirstTime", 1);
  EXPECT_EQ(opened.store->get_int("FirstTime"), 1);
}

TEST_F(SqlitePrefsTest, InvalidFilesAreMovedAsideIntactAndAFreshStoreWorks) {
  struct Case {
    const char* name;
    std::function<void()> make;  // writes path_
    const char* reason;          // part of the note
  };
  const std::string valid = valid_store_bytes();
  ASSERT_GT(valid.size(), 40000u);
  std::string header_then_junk("SQLite format 3\0", 16);
  header_then_junk.append(4080, '\xab');
  const Case cases[] = {
      {"text file", [&] { test::write_bytes(path_, "Cash=1500\nXP=20\n"); }, "not a database"},
      {"header then junk", [&] { test::write_bytes(path_, header_then_junk); }, ""},
      {"truncated to half", [&] { test::write_bytes(path_, valid.substr(0, valid.size() / 2)); }, ""},
      {"truncated inside the header", [&] { test::write_bytes(path_, valid.substr(0, 60)); }, ""},
      {"foreign schema",
       [&] {
         RawDb db(path_);
         db.exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
       },
       "without a prefs table"},
      {"prefs table with other columns",
       [&] {
         RawDb db(path_);
         db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('Cash', 5)");
       },
       "wrong columns (key, value)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path());
    fs::create_directory(dir_.path());
    c.make();
    const std::string original = test::read_bytes(path_);

    std::string log;
    SqlitePrefsOpen opened = open_logged(log);

    const std::vector<fs::path> aside = aside_files(dir_.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::read_bytes(aside[0]), original);
    EXPECT_NE(opened.note.find(path_.string()), std::string::npos) << opened.note;
    EXPECT_NE(opened.note.find(aside[0].string()), std::string::npos) << opened.note;
    EXPECT_NE(opened.note.find(c.reason), std::string::npos) << opened.note;
    EXPECT_NE(log.find("error: " + opened.note), std::string::npos) << log;
    ASSERT_NE(opened.store, nullptr);
    EXPECT_TRUE(opened.store->entries().empty());
    opened.store->set_int("Cash", 7);
    EXPECT_EQ(opened.store->get_int("Cash"), 7);
  }
}

TEST_F(SqlitePrefsTest, ASecondBrokenFileNeverReplacesTheFirstAside) {
  test::write_bytes(path_, "first broken file");
  open_store();
  test::write_bytes(path_, "second broken file");
  open_store();
  const std::vector<fs::path> aside = aside_files(dir_.path());
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents = {test::read_bytes(aside[0]), test::read_bytes(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first broken file", "second broken file"}));
}

// A foreign database whose newest rows sit in its log: the log must travel with it, or the
// aside copy would lose them and the fresh store would replay somebody else's pages.
TEST_F(SqlitePrefsTest, SidecarsMoveAsideWithTheFile) {
  {
    RawDb db(path_);
    db.exec("PRAGMA journal_mode=WAL; CREATE TABLE scores(points INTEGER); INSERT INTO scores VALUES(99)");
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  ASSERT_TRUE(fs::exists(path_.string() + "-wal"));
  SqlitePrefsOpen opened = open_store();
  ASSERT_NE(opened.store, nullptr);
  const std::vector<fs::path> aside = aside_files(dir_.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(fs::exists(aside[0].string() + "-wal"));
  RawDb old(aside[0]);
  EXPECT_EQ(old.scalar("SELECT points FROM scores"), 99);
  EXPECT_TRUE(opened.store->entries().empty());
}

TEST_F(SqlitePrefsTest, AFileInUseElsewhereIsLeftAlone) {
  {
    RawDb db(path_);
    db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, int_value INTEGER, "
            "text_value TEXT); INSERT INTO prefs VALUES('Cash', 0, 5, NULL)");
  }
  const std::string original = test::read_bytes(path_);
  RawDb holder(path_);
  holder.exec("BEGIN EXCLUSIVE");
  std::string log;
  SqlitePrefsOpen opened = open_logged(log);
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_NE(opened.note.find("left as it is"), std::string::npos) << opened.note;
  EXPECT_TRUE(aside_files(dir_.path()).empty());
  holder.exec("ROLLBACK");
  EXPECT_EQ(test::read_bytes(path_), original);
  SqlitePrefsOpen later = open_store();
  ASSERT_NE(later.store, nullptr);
  EXPECT_EQ(later.store->get_int("Cash"), 5);
}

TEST_F(SqlitePrefsTest, AFolderThatDoesNotExistGivesNoStoreAndSaysWhy) {
  const fs::path missing = dir_ / "no" / "such" / "prefs.sqlite3";
  ::testing::internal::CaptureStderr();
  SqlitePrefsOpen opened = SqlitePrefs::open(missing);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(opened.store, nullptr);
  EXPECT_NE(opened.note.find(missing.string()), std::string::npos) << opened.note;
  EXPECT_NE(log.find("error: cannot create preferences file"), std::string::npos) << log;
}

// Another writer holding the file makes a set fail after the busy wait: it is logged with the
// key, nothing is thrown, and the store works again once the file is free.
TEST_F(SqlitePrefsTest, AFailedSetIsLoggedWithItsKeyAndNotThrown) {
  SqlitePrefsOpen opened = open_store();
  opened.store->set_int("Cash", 1);
  RawDb other(path_);
  other.exec("BEGIN IMMEDIATE");
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(opened.store->set_int("Cash", 2));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("error: cannot save preference \"Cash\" = 2 in \"" + path_.string()),
            std::string::npos)
      << log;
  other.exec("ROLLBACK");
  EXPECT_EQ(opened.store->get_int("Cash"), 1);
  opened.store->set_int("Cash", 3);
  EXPECT_EQ(opened.store->get_int("Cash"), 3);
}

TEST_F(SqlitePrefsTest, RowsOfUnknownShapeReadAsAbsentWithAWarning) {
  struct Case {
    const char* key;
    const char* insert;
    const char* warning;
  };
  const Case cases[] = {
      {"KindSeven", "INSERT INTO prefs VALUES('KindSeven', 7, 1, 'x')", "unknown kind 7"},
      {"KindText", "INSERT INTO prefs VALUES('KindText', 'int', 1, NULL)", "unknown kind int"},
      {"NullInt", "INSERT INTO prefs VALUES('NullInt', 0, NULL, NULL)", "without a 32-bit"},
      {"HugeInt", "INSERT INTO prefs VALUES('HugeInt', 0, 1000000000000, NULL)", "without a 32-bit"},
      {"NullText", "INSERT INTO prefs VALUES('NullText', 1, NULL, NULL)", "without a text value"},
  };
  { SqlitePrefsOpen created = open_store(); }
  {
    RawDb db(path_);
    for (const Case& c : cases) db.exec(c.insert);
  }
  SqlitePrefsOpen opened = open_store();
  Prefs& prefs = *opened.store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(prefs.has_key(c.key));
    EXPECT_EQ(prefs.get_int(c.key, -5), -5);
    EXPECT_EQ(prefs.get_string(c.key, "fb"), "fb");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::string("warning: preference \"") + c.key + "\" in \"" +
                       path_.string() + "\""),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(c.warning), std::string::npos) << log;
  }
  EXPECT_TRUE(prefs.entries().empty());
  prefs.set_int("KindSeven", 8);
  EXPECT_EQ(prefs.get_int("KindSeven"), 8);
}

}  // namespace
}  // namespace hb
