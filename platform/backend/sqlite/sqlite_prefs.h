// The player's preference store: one SQLite file in the data folder (WAL journal), read into
// memory when it opens. A set is committed when it returns: its record is in the write journal
// beside the file (pref_journal.h), which a killed process keeps; a worker thread then applies
// the records to SQLite in transactions and checkpoints the WAL past a size, so the game thread
// never waits for the disk and the WAL stays small. Opening replays what was not applied yet:
// the file itself records the last journal record it holds (the journal is never synced, so
// after a power cut only the file can say), and older records are not written over it.
// A file that is not a valid store is moved aside (never overwritten, never deleted) and
// replaced by an empty one; a damaged WAL or journal is copied aside byte for byte before
// anything reads it. A store that cannot be written is not used: the caller plays on memory.
// May touch: SQLite, the file system, the log, its worker thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <vector>

#include "platform/services/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hb {

class SqlitePrefs;
class PrefJournal;
struct JournalRecord;

inline constexpr std::string_view kPrefsFileName = "prefs.sqlite3";
// The write journal's name is the store's with this added (like SQLite's own -wal and -shm).
inline constexpr std::string_view kJournalSuffix = "-hbj";

struct SqlitePrefsOpen {
  // Null only when no usable store could be made at all (the note says why); the caller then
  // plays on an in-memory store rather than lose the file it could not take over.
  std::unique_ptr<SqlitePrefs> store;
  // Empty when the file opened as it was; otherwise what was recovered and where the old
  // file went, in words a player could pass on.
  std::string note;
  // The store or its folder cannot be written (a read-only folder, disk or file): no store is
  // made, and these are the values it holds, so play in memory starts from the saved progress.
  bool read_only = false;
  std::vector<PrefEntry> saved;
};

class SqlitePrefs final : public Prefs {
 public:
  // Stored in the kind column. Any other value marks a row written by something else.
  static constexpr int kKindInteger = 0;
  static constexpr int kKindText = 1;

  static SqlitePrefsOpen open(const std::filesystem::path& path);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int get_int(std::string_view key, int fallback = 0) const override;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
  void set_int(std::string_view key, int value) override;
  void set_string(std::string_view key, std::string_view value) override;
  bool has_key(std::string_view key) const override;
  void delete_key(std::string_view key) override;
  void delete_all() override;
  std::vector<PrefEntry> entries() const override;
  // Asks the worker for a checkpoint; never waits.
  void checkpoint() override;
  // Waits until every set so far is in the SQLite file (tests, tools; never the game thread).
  void flush();

  const std::filesystem::path& path() const { return path_; }

  // The worker checkpoints once the WAL has grown past this many bytes.
  static constexpr std::int64_t kWalCheckpointBytes = 1 << 20;

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  SqlitePrefs(std::filesystem::path path, Db db, std::unique_ptr<PrefJournal> journal);
  // lost_writes: the file may lack writes it was given (a damaged log was cut), so the journal
  // replays all it still holds, not only what was never applied.
  static std::unique_ptr<SqlitePrefs> create(const std::filesystem::path& path, std::string& error,
                                             std::string& note, bool lost_writes);
  bool prepare_all(std::string& error);
  bool load_mirror(std::string& error);
  std::optional<PrefEntry> decode_row(sqlite3_stmt* statement, int first_column, std::string key);
  const PrefEntry* find(std::string_view key) const;
  bool apply(const JournalRecord& record);
  // Inside the worker's transaction: the file holds the journal's records up to `seq`.
  bool note_applied(std::uint64_t seq);
  static bool run_write(sqlite3_stmt* statement);
  void report_error(std::string_view what) const;
  void commit(JournalRecord record);
  void wake_worker();
  void worker_loop();
  bool apply_pending();
  void checkpoint_if_large();

  std::filesystem::path path_;
  Db db_;  // declared before the statements: they must be finalized first
  Statement upsert_int_;
  Statement upsert_text_;
  Statement delete_;
  Statement delete_all_;
  Statement select_all_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement set_applied_;

  // What the store holds, as the game sees it: every set lands here at once.
  std::map<std::string, PrefEntry, std::less<>> mirror_;
  // Rows written by something else that read as absent, with the warning a read gives.
  std::map<std::string, std::string, std::less<>> damaged_;
  std::unique_ptr<PrefJournal> journal_;
  // Held by the worker while it writes SQLite, and by the game thread only for a value too
  // large for the journal (written directly) and at close.
  mutable std::mutex db_mutex_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> checkpoint_asked_{false};
  std::atomic<std::uint64_t> wake_{0};      // bumped for anything the worker must notice
  std::atomic<std::uint64_t> progress_{0};  // bumped after each of the worker's rounds
  std::atomic<bool> failing_{false};     // the worker cannot write: sets stay in the journal
  std::uint64_t applied_seq_ = 0;        // worker
  std::thread worker_;
};

}  // namespace hb
