// The SQLite store's own promises: what was set survives a reopen and a killed process, files
// that are not a valid store are kept aside byte for byte and so are a damaged write-ahead log
// and write journal, the log stays small, a store that cannot be written is played in memory,
// run-time failures are reported and never thrown, and rows written by something else are
// skipped rather than trusted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "platform/backend/sqlite/pref_journal.h"
#include "platform/backend/sqlite/sqlite_prefs.h"
#include "platform/core/log.h"
#include "tests/platform/read_only_path.h"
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
    const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-hbj");
    if (name.find(".broken-") != std::string::npos && !sidecar) {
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

// The store keeps what it holds in memory, so a second game on the same folder would write
// over the first one's progress: while one holds the store, another is refused and plays in
// memory, and the file is left as it is.
TEST_F(SqlitePrefsTest, ASecondOpenWhileTheStoreIsHeldIsRefusedAndSeesTheSetAfterwards) {
  SqlitePrefsOpen first = open_store();
  ASSERT_NE(first.store, nullptr);
  first.store->set_int("CurrentEnergy", 4);
  std::string log;
  SqlitePrefsOpen second = open_logged(log);
  EXPECT_EQ(second.store, nullptr);
  EXPECT_NE(second.note.find("another copy of the game is using it"), std::string::npos) << second.note;
  EXPECT_TRUE(aside_files(dir_.path()).empty());
  first.store.reset();
  SqlitePrefsOpen later = open_store();
  ASSERT_NE(later.store, nullptr);
  EXPECT_EQ(later.store->get_int("CurrentEnergy"), 4);
}

// No checkpoint runs on the write path, yet the log does not grow with the writes: the worker
// folds it into the file once it passes a size, and it starts again from its beginning. Every
// set here is its own transaction, the log's worst case (about 8 KB each, 5 MB in all).
TEST_F(SqlitePrefsTest, TheLogStaysSmallHoweverManyTransactions) {
  const fs::path wal = path_.string() + "-wal";
  std::uintmax_t largest = 0;
  {
    SqlitePrefsOpen opened = open_store();
    auto& store = *opened.store;
    for (int i = 0; i < 600; ++i) {
      store.set_int(indexed_key("Item", i % 40), i);
      store.flush();
      std::error_code ec;
      largest = std::max(largest, fs::file_size(wal, ec));
    }
    EXPECT_EQ(store.get_int("Item39"), 599);
  }
  EXPECT_LT(largest, static_cast<std::uintmax_t>(SqlitePrefs::kWalCheckpointBytes) * 2) << "the log grew to " << largest;
  SqlitePrefsOpen reopened = open_store();
  for (int k = 0; k < 40; ++k) EXPECT_EQ(reopened.store->get_int(indexed_key("Item", k)), 560 + k);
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

// Another writer holding the file cannot make a set wait or fail: it is committed in the
// journal and read back at once; the worker says once that it cannot write yet, and writes it
// when the file is free.
TEST_F(SqlitePrefsTest, AWriterHoldingTheFileDelaysTheWriteButLosesNothing) {
  SqlitePrefsOpen opened = open_store();
  opened.store->set_int("Cash", 1);
  opened.store->flush();
  RawDb other(path_);
  other.exec("BEGIN IMMEDIATE");
  ::testing::internal::CaptureStderr();
  EXPECT_NO_THROW(opened.store->set_int("Cash", 2));
  EXPECT_EQ(opened.store->get_int("Cash"), 2);
  opened.store->flush();  // returns once the worker has tried and failed
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("error: cannot save preference \"Cash\" in \"" + path_.string() + "\": database is locked"),
            std::string::npos)
      << log;
  EXPECT_EQ(other.scalar("SELECT int_value FROM prefs WHERE key = 'Cash'"), 1);
  other.exec("ROLLBACK");
  opened.store->set_int("Cash", 3);
  opened.store->flush();
  EXPECT_EQ(other.scalar("SELECT int_value FROM prefs WHERE key = 'Cash'"), 3);
}

// ---------------------------------------------------------------- killed runs and damage

// Runs `body` in a child process that is then killed while what it returns is still alive: no
// destructor, no close, no checkpoint.
void in_killed_child(const std::function<std::shared_ptr<void>()>& body) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::shared_ptr<void> alive = body();
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(SqlitePrefsTest, EverySetBeforeAKillSurvivesWhateverTheWorkerHadWritten) {
  in_killed_child([&] {
    auto opened = std::make_shared<SqlitePrefsOpen>(open_store());
    for (int i = 0; i < 20000; ++i) opened->store->set_int(indexed_key("Item", i % 500), i);
    opened->store->set_string("nameOfPlayer", "Guest");
    return opened;
  });
  SqlitePrefsOpen reopened = open_store();
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.note, "");
  for (int k = 0; k < 500; ++k) ASSERT_EQ(reopened.store->get_int(indexed_key("Item", k)), 19500 + k) << k;
  EXPECT_EQ(reopened.store->get_string("nameOfPlayer"), "Guest");
}

// A killed run leaves its log behind, one transaction per flush: K0..K9 in about twenty frames.
void leave_a_log(const fs::path& path) {
  in_killed_child([&] {
    auto opened = std::make_shared<SqlitePrefsOpen>(SqlitePrefs::open(path));
    for (int i = 0; i < 10; ++i) {
      opened->store->set_int("K" + std::to_string(i), i);
      opened->store->flush();
    }
    return opened;
  });
}

constexpr std::size_t kWalHeader = 32;
constexpr std::size_t kFrame = 24 + 4096;

TEST_F(SqlitePrefsTest, ADamagedLogIsKeptAsideByteForByteAndNothingCommittedIsLost) {
  leave_a_log(path_);
  const fs::path wal = path_.string() + "-wal";
  std::string log_bytes = test::read_bytes(wal);
  ASSERT_GT(log_bytes.size(), kWalHeader + 12 * kFrame) << "expected a frame per page per transaction";
  log_bytes[kWalHeader + 5 * kFrame + 24 + 100] ^= 0x5a;  // a byte of frame 6's page
  test::write_bytes(wal, log_bytes);
  const std::string store_bytes = test::read_bytes(path_);

  std::string log;
  SqlitePrefsOpen opened = open_logged(log);
  ASSERT_NE(opened.store, nullptr);
  EXPECT_NE(opened.note.find("the write-ahead log \"" + wal.string() + "\" of the preferences was damaged (frame 6 of"),
            std::string::npos)
      << opened.note;
  EXPECT_NE(log.find("error: " + opened.note), std::string::npos) << log;
  const std::vector<fs::path> aside = aside_files(dir_.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(test::read_bytes(aside[0]), store_bytes);
  EXPECT_EQ(test::read_bytes(aside[0].string() + "-wal"), log_bytes);
  EXPECT_NE(opened.note.find(aside[0].string()), std::string::npos) << opened.note;
  // SQLite keeps the log up to the bad frame; the journal gives back what came after it.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(opened.store->get_int("K" + std::to_string(i), -1), i) << i;
}

TEST_F(SqlitePrefsTest, ALogCutShortByAKillIsNoDamage) {
  leave_a_log(path_);
  const fs::path wal = path_.string() + "-wal";
  const std::string log_bytes = test::read_bytes(wal);
  test::write_bytes(wal, log_bytes.substr(0, log_bytes.size() - 1000));  // the last frame torn
  SqlitePrefsOpen opened = open_store();
  ASSERT_NE(opened.store, nullptr);
  EXPECT_EQ(opened.note, "");
  EXPECT_TRUE(aside_files(dir_.path()).empty());
  EXPECT_EQ(opened.store->get_int("K8", -1), 8);
}

// A log as a cut or a damage leaves it, made from a real one by hand: frame i starts at
// 32 + i * kFrame; its header holds the page number, the database size (set only on the last
// frame of a transaction), the two salts and the two running checksums.
struct LogBytes {
  std::string bytes;
  std::size_t frames() const { return (bytes.size() - kWalHeader) / kFrame; }
  std::size_t at(std::size_t frame) const { return kWalHeader + frame * kFrame; }
  bool commits(std::size_t frame) const {
    return bytes[at(frame) + 4] != 0 || bytes[at(frame) + 5] != 0 || bytes[at(frame) + 6] != 0 || bytes[at(frame) + 7] != 0;
  }
  // A write that never reached the disk: its bytes are zero (the file was longer before).
  void lose_page(std::size_t frame) { std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at(frame) + 24), 4096, '\0'); }
  void lose_header(std::size_t frame) { std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at(frame)), 24, '\0'); }
  // The salts of the generation before: what a log restarted in place holds past its newest frame.
  void make_stale(std::size_t frame) { bytes[at(frame) + 11] = static_cast<char>(bytes[at(frame) + 11] - 1); }
  std::size_t commit_after(std::size_t frame) const {
    while (frame < frames() && !commits(frame)) ++frame;
    return frame;
  }
};

// After a power cut, what SQLite stops reading at is the log's ordinary end: the store opens
// it quietly and its journal gives back the sets the log lost. Only a header that is not
// SQLite's, or a frame broken between intact committed ones, is damage kept aside.
TEST_F(SqlitePrefsTest, TheLogsTornOrStaleTailIsNoDamageButABrokenHeaderOrMiddleIs) {
  struct Case {
    const char* name;
    std::function<void(LogBytes&)> spoil;
    const char* damage;  // empty: opened quietly
    bool info = false;   // quietly, with a line saying the log's end was torn
  };
  const Case cases[] = {
      {"the last frame's page torn by a cut", [](LogBytes& log) {
         std::fill_n(log.bytes.end() - 2000, 2000, '\0');
       }, "", true},
      {"the last transactions each lost a write", [](LogBytes& log) {
         const std::size_t first = log.frames() - 7;
         log.lose_page(first);
         for (std::size_t f = first + 1; f < log.frames(); ++f) {
           if (log.commits(f)) log.lose_header(f);
         }
       }, "", true},
      {"a broken frame, an intact commit, then another write lost", [](LogBytes& log) {
         const std::size_t broken = log.commit_after(3) - 1;
         log.lose_page(broken);
         log.lose_page(log.commit_after(broken + 2));
       }, "", true},
      {"a tail of frames of an older generation", [](LogBytes& log) {
         for (std::size_t f = log.frames() - 6; f < log.frames(); ++f) log.make_stale(f);
       }, "", false},
      {"a frame broken before an intact commit, then a torn end", [](LogBytes& log) {
         const std::size_t broken = log.commit_after(3) - 1;
         log.bytes[log.at(broken) + 24 + 100] ^= 0x5a;
         log.lose_page(log.frames() - 1);
       }, "is damaged (its checksum is wrong) and whole committed frames follow it"},
      {"a garbage header", [](LogBytes& log) {
         for (std::size_t i = 0; i < kWalHeader; ++i) log.bytes[i] = static_cast<char>(i * 37 + 11);
       }, "its header is not a write-ahead log header"},
      {"a header whose salt was changed", [](LogBytes& log) { log.bytes[17] ^= 0x01; }, "its header fails its checksum"},
      {"a header of another format version", [](LogBytes& log) { log.bytes[7] ^= 0x01; },
       "its header names no page size or version SQLite writes"},
      {"a log cut inside its header", [](LogBytes& log) { log.bytes.resize(20); },
       "it is 20 bytes, shorter than its own header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_.path());
    fs::create_directory(dir_.path());
    leave_a_log(path_);
    const fs::path wal = path_.string() + "-wal";
    LogBytes log{test::read_bytes(wal)};
    ASSERT_GT(log.frames(), 12u);
    c.spoil(log);
    test::write_bytes(wal, log.bytes);

    std::string output;
    SqlitePrefsOpen opened = open_logged(output);
    ASSERT_NE(opened.store, nullptr) << opened.note;
    // Every set of the killed run is there, whatever SQLite read of the log.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(opened.store->get_int("K" + std::to_string(i), -1), i) << i;
    const std::vector<fs::path> aside = aside_files(dir_.path());
    if (*c.damage == '\0') {
      EXPECT_EQ(opened.note, "");
      EXPECT_TRUE(aside.empty());
      EXPECT_EQ(output.find("error: "), std::string::npos) << output;
      EXPECT_EQ(output.find("\" of the preferences ends in writes that never reached the disk whole") != std::string::npos, c.info)
          << output;
    } else {
      EXPECT_NE(opened.note.find("the write-ahead log \"" + wal.string() + "\" of the preferences was damaged"), std::string::npos)
          << opened.note;
      EXPECT_NE(opened.note.find(c.damage), std::string::npos) << opened.note;
      EXPECT_NE(output.find("error: " + opened.note), std::string::npos) << output;
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(test::read_bytes(aside[0].string() + "-wal"), log.bytes);
    }
  }
}

// Records the worker could not write (another connection held the file) wait in the journal;
// one damaged since is found when the next run opens, kept aside, and the records before it
// are written.
TEST_F(SqlitePrefsTest, ADamagedJournalIsKeptAsideAndTheRecordsBeforeTheDamageApplied) {
  { SqlitePrefsOpen created = open_store(); }
  in_killed_child([&] {
    auto opened = std::make_shared<SqlitePrefsOpen>(SqlitePrefs::open(path_));
    auto holder = std::make_shared<RawDb>(path_);
    holder->exec("BEGIN IMMEDIATE");
    for (int i = 1; i <= 5; ++i) opened->store->set_int("K" + std::to_string(i), i);
    return std::make_shared<std::pair<std::shared_ptr<SqlitePrefsOpen>, std::shared_ptr<RawDb>>>(opened, holder);
  });
  const fs::path journal = path_.string() + "-hbj";
  std::string bytes = test::read_bytes(journal);
  // Records of a two-letter key take 56 bytes; the ring starts after the 4 KiB header.
  ASSERT_EQ(bytes.substr(4096 + 2 * 56 + 48, 2), "K3");
  bytes[4096 + 2 * 56 + 48] = 'X';
  test::write_bytes(journal, bytes);

  std::string log;
  SqlitePrefsOpen opened = open_logged(log);
  ASSERT_NE(opened.store, nullptr);
  EXPECT_NE(opened.note.find("the write journal \"" + journal.string() + "\" of the preferences was damaged (record 3"),
            std::string::npos)
      << opened.note;
  EXPECT_NE(log.find("error: " + opened.note), std::string::npos) << log;
  const std::vector<fs::path> aside = aside_files(dir_.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(test::read_bytes(aside[0].string() + "-hbj"), bytes);
  EXPECT_EQ(opened.store->get_int("K1", -1), 1);
  EXPECT_EQ(opened.store->get_int("K2", -1), 2);
  EXPECT_FALSE(opened.store->has_key("K3"));
}

// The journal is never synced after it is made, so after a power cut its header may be older
// than the file SQLite synced, and its later records gone: the record it still holds must
// not be written over the newer value the file has.
TEST_F(SqlitePrefsTest, AJournalOlderThanTheFileNeverWritesAnOlderValueBack) {
  {
    SqlitePrefsOpen opened = open_store();
    opened.store->set_int("Cash", 1);
    opened.store->flush();
    opened.store->set_int("Cash", 2);
  }
  const fs::path journal = path_.string() + "-hbj";
  std::string bytes = test::read_bytes(journal);
  ASSERT_EQ(bytes.substr(4096 + 48, 4), "Cash");
  std::fill(bytes.begin() + 16, bytes.begin() + 32, '\0');              // the header as made
  std::fill(bytes.begin() + 4096 + 56, bytes.begin() + 4096 + 112, '\0');  // the second record never written back
  test::write_bytes(journal, bytes);
  SqlitePrefsOpen reopened = open_store();
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.store->get_int("Cash"), 2);
}

// A journal started again (removed, or kept aside as not one) numbers its records after those
// the file holds, or the next start would take them for applied ones and drop them.
TEST_F(SqlitePrefsTest, ANewJournalBesideAnOldFileLosesNoSet) {
  {
    SqlitePrefsOpen opened = open_store();
    for (int i = 1; i <= 5; ++i) opened.store->set_int("Cash", i);
  }
  fs::remove(path_.string() + "-hbj");
  in_killed_child([&] {
    auto opened = std::make_shared<SqlitePrefsOpen>(SqlitePrefs::open(path_));
    auto holder = std::make_shared<RawDb>(path_);
    holder->exec("BEGIN IMMEDIATE");  // the set stays in the journal only
    opened->store->set_int("Cash", 9);
    return std::make_shared<std::pair<std::shared_ptr<SqlitePrefsOpen>, std::shared_ptr<RawDb>>>(opened, holder);
  });
  SqlitePrefsOpen reopened = open_store();
  ASSERT_NE(reopened.store, nullptr);
  EXPECT_EQ(reopened.store->get_int("Cash"), 9);
}

// ---------------------------------------------------------------- read-only stores

TEST_F(SqlitePrefsTest, AStoreThatCannotBeWrittenIsNotUsedButItsValuesAreHandedOver) {
  {
    SqlitePrefsOpen created = open_store();
    created.store->set_int("Cash", 1500);
    created.store->set_string("nameOfPlayer", "Guest");
  }
  const std::vector<PrefEntry> expected = {{"Cash", PrefKind::integer, 1500, ""},
                                           {"nameOfPlayer", PrefKind::text, 0, "Guest"}};
  for (const bool whole_folder : {true, false}) {
    SCOPED_TRACE(whole_folder ? "read-only folder" : "read-only file");
    const std::string before = test::read_bytes(path_);
    test::ReadOnlyPath read_only(whole_folder ? dir_.path() : path_);
    if (!read_only.holds()) GTEST_SKIP() << "cannot make a path read-only here";
    std::string log;
    SqlitePrefsOpen opened = open_logged(log);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_TRUE(opened.read_only);
    EXPECT_EQ(opened.saved, expected);
    EXPECT_NE(opened.note.find("cannot be written"), std::string::npos) << opened.note;
    EXPECT_NE(opened.note.find("progress will not be saved this run"), std::string::npos) << opened.note;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(test::read_bytes(path_), before);
    EXPECT_TRUE(aside_files(dir_.path()).empty());
  }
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
