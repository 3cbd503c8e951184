// The player's preference store: one SQLite file in the data folder. Every set is its own
// committed transaction in a WAL journal, so a killed process loses nothing it had set; a file
// that is not a valid store is moved aside (never overwritten, never deleted) and replaced by an
// empty one. Checkpoints run only when the engine asks (scene changes) and at close, never on
// the write path. May touch: SQLite, the file system, the log.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hb {

class SqlitePrefs;

inline constexpr std::string_view kPrefsFileName = "prefs.sqlite3";

struct SqlitePrefsOpen {
  // Null only when no usable store could be made at all (the note says why); the caller then
  // plays on an in-memory store rather than lose the file it could not take over.
  std::unique_ptr<SqlitePrefs> store;
  // Empty when the file opened as it was; otherwise what was recovered and where the old
  // file went, in words a player could pass on.
  std::string note;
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
  void checkpoint() override;

  const std::filesystem::path& path() const { return path_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  SqlitePrefs(std::filesystem::path path, Db db);
  static std::unique_ptr<SqlitePrefs> create(const std::filesystem::path& path, std::string& error);
  bool prepare_all(std::string& error);
  std::optional<PrefEntry> find(std::string_view key) const;
  std::optional<PrefEntry> decode_row(sqlite3_stmt* statement, int first_column,
                                      std::string key) const;
  static bool run_write(sqlite3_stmt* statement);
  void report_error(std::string_view what) const;

  std::filesystem::path path_;
  Db db_;  // declared before the statements: they must be finalized first
  Statement select_;
  Statement upsert_int_;
  Statement upsert_text_;
  Statement delete_;
  Statement delete_all_;
  Statement select_all_;
};

}  // namespace hb
