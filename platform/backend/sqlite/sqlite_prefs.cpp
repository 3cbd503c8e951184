// SQLite preference store. Opening checks an existing file before anything is written to it,
// so a file that is not ours keeps its original bytes when it is moved aside.
#include "platform/backend/sqlite/sqlite_prefs.h"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/log.h"

namespace hb {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 1000;
constexpr std::array<std::string_view, 3> kSidecars = {"-wal", "-shm", "-journal"};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
    "int_value INTEGER, text_value TEXT)";

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// The three ways an existing file can turn out.
enum class Verdict { valid, broken, unavailable };

struct Inspection {
  Verdict verdict = Verdict::valid;
  std::string reason;
};

// Busy, locked, out of memory or a failing disk say nothing about the file's contents: moving
// aside a good store that another instance holds would look like lost progress.
Verdict verdict_for(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return Verdict::unavailable;
    default:
      return Verdict::broken;
  }
}

// Runs one statement to the end, handing each row over. Returns the final result code.
int for_each_row(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& on_row) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(raw);
    return rc;
  }
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (on_row) {
      on_row(raw);
    }
  }
  sqlite3_finalize(raw);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

Inspection failed(sqlite3* db, int rc, std::string_view doing) {
  std::string reason(doing);
  reason.append(" failed: ").append(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return {verdict_for(rc), reason};
}

Inspection check_integrity(sqlite3* db) {
  std::vector<std::string> report;
  int rc = for_each_row(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
    report.push_back(column_text(s, 0));
  });
  if (rc != SQLITE_OK) {
    return failed(db, rc, "reading it");
  }
  if (report.size() != 1 || report[0] != "ok") {
    return {Verdict::broken, "its integrity check reported: " +
                                 (report.empty() ? std::string("nothing") : report[0])};
  }
  return {};
}

Inspection check_schema(sqlite3* db) {
  int objects = 0;
  int rc = for_each_row(db, "SELECT count(*) FROM sqlite_master",
                        [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
  if (rc != SQLITE_OK) {
    return failed(db, rc, "reading its schema");
  }
  if (objects == 0) {
    return {};  // an empty database (a zero-length file): nothing to lose, we add the table
  }
  std::vector<std::string> columns;
  bool key_is_primary = false;
  rc = for_each_row(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
    columns.push_back(column_text(s, 1));
    if (columns.back() == "key" && sqlite3_column_int(s, 5) == 1) {
      key_is_primary = true;
    }
  });
  if (rc != SQLITE_OK) {
    return failed(db, rc, "reading its schema");
  }
  if (columns.empty()) {
    return {Verdict::broken, "it is an SQLite database without a prefs table"};
  }
  const std::vector<std::string> expected = {"key", "kind", "int_value", "text_value"};
  if (columns != expected || !key_is_primary) {
    std::string found;
    for (const auto& column : columns) {
      found.append(found.empty() ? "" : ", ").append(column);
    }
    return {Verdict::broken, "its prefs table has the wrong columns (" + found + ")"};
  }
  return {};
}

// Reads the file without writing a byte: no journal-mode change and no checkpoint on close.
Inspection inspect(const fs::path& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    Inspection result = failed(db, rc, "opening it");
    sqlite3_close_v2(db);
    return result;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  Inspection result = check_integrity(db);
  if (result.verdict == Verdict::valid) {
    result = check_schema(db);
  }
  sqlite3_close_v2(db);
  return result;
}

bool path_taken(const fs::path& path) {
  // A dangling link or an entry we may not look at still occupies the name.
  std::error_code ec;
  const fs::file_type type = fs::symlink_status(path, ec).type();
  return type != fs::file_type::not_found && type != fs::file_type::none;
}

std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
  return text.data();
}

// "<name>.broken-<UTC>", with "-2", "-3"... when that name (or one of its sidecars) is taken.
std::optional<fs::path> aside_name(const fs::path& path) {
  const std::string base = path.string() + ".broken-" + utc_stamp();
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = path_taken(candidate);
    for (std::string_view sidecar : kSidecars) {
      taken = taken || path_taken(candidate + std::string(sidecar));
    }
    if (!taken) {
      return fs::path(candidate);
    }
  }
  return std::nullopt;
}

// Moves the file and its sidecars together, so the aside copy opens as it was and the fresh
// store never adopts an old write-ahead log.
std::optional<fs::path> move_aside(const fs::path& path, std::string& error) {
  std::optional<fs::path> aside = aside_name(path);
  if (!aside) {
    error = "no free name to move it aside";
    return std::nullopt;
  }
  std::error_code ec;
  fs::rename(path, *aside, ec);
  if (ec) {
    error = "moving it to " + quoted(*aside) + " failed: " + ec.message();
    return std::nullopt;
  }
  for (std::string_view sidecar : kSidecars) {
    const fs::path from = path.string() + std::string(sidecar);
    const fs::path to = aside->string() + std::string(sidecar);
    if (path_taken(from)) {
      fs::rename(from, to, ec);
      if (ec) {
        error = "moved it to " + quoted(*aside) + " but moving " + quoted(from) +
                " failed: " + ec.message();
        return std::nullopt;
      }
    }
  }
  return aside;
}

std::string pragma_text(sqlite3* db, const char* sql) {
  std::string value;
  for_each_row(db, sql, [&](sqlite3_stmt* s) { value = column_text(s, 0); });
  return value;
}

// The statements bind keys and values as borrowed views; an empty view may carry a null
// pointer, which SQLite would store as NULL rather than ''.
void bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(),
                      SQLITE_STATIC, SQLITE_UTF8);
}

// Leaves a reused statement ready for the next call whatever happened in between.
class Reset {
 public:
  explicit Reset(sqlite3_stmt* statement) : statement_(statement) {}
  ~Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Reset(const Reset&) = delete;
  Reset& operator=(const Reset&) = delete;

 private:
  sqlite3_stmt* statement_;
};

std::string describe_key(std::string_view key) {
  std::string text = "preference \"";
  text.append(key).append("\"");
  return text;
}

}  // namespace

void SqlitePrefs::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqlitePrefs::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqlitePrefsOpen SqlitePrefs::open(const fs::path& path) {
  SqlitePrefsOpen result;
  if (path_taken(path)) {
    Inspection inspection = inspect(path);
    if (inspection.verdict == Verdict::unavailable) {
      result.note = "cannot use preferences file " + quoted(path) + ": " + inspection.reason +
                    "; the file was left as it is";
      log::error(result.note);
      return result;
    }
    if (inspection.verdict == Verdict::broken) {
      std::string error;
      std::optional<fs::path> aside = move_aside(path, error);
      if (!aside) {
        result.note = "preferences file " + quoted(path) + " is not a valid store (" +
                      inspection.reason + ") and " + error;
        log::error(result.note);
        return result;
      }
      result.note = "preferences file " + quoted(path) + " was not a valid store (" +
                    inspection.reason + "); moved it to " + quoted(*aside) +
                    " and started a new empty store";
      log::error(result.note);
    }
  }
  std::string error;
  result.store = create(path, error);
  if (!result.store) {
    std::string failure = "cannot create preferences file " + quoted(path) + ": " + error;
    log::error(failure);
    result.note = result.note.empty() ? failure : result.note + "; then " + failure;
  }
  return result;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::create(const fs::path& path, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // WAL with synchronous=NORMAL: a commit survives a killed process, and a power cut can lose
  // at most the last commits but never corrupts the file.
  if (pragma_text(raw, "PRAGMA journal_mode=WAL") != "wal") {
    log::warning("preferences file " + quoted(path) + " could not switch to WAL: " +
                 sqlite3_errmsg(raw));
  }
  // Checkpoints are ours to schedule (scene changes, close), so no set ever pays for one.
  rc = for_each_row(raw, "PRAGMA synchronous=NORMAL", nullptr);
  if (rc == SQLITE_OK) rc = for_each_row(raw, "PRAGMA wal_autocheckpoint=0", nullptr);
  if (rc == SQLITE_OK) rc = for_each_row(raw, kCreateTable, nullptr);
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(raw);
    return nullptr;
  }
  std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(path, std::move(db)));
  if (!store->prepare_all(error)) {
    return nullptr;
  }
  return store;
}

SqlitePrefs::SqlitePrefs(fs::path path, Db db) : path_(std::move(path)), db_(std::move(db)) {}

SqlitePrefs::~SqlitePrefs() {
  checkpoint();
  // Statements go before the connection: members are destroyed in reverse order.
}

bool SqlitePrefs::prepare_all(std::string& error) {
  const std::array<std::pair<Statement*, const char*>, 6> statements = {{
      {&select_, "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1"},
      {&upsert_int_, "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) "
                     "VALUES(?1, 0, ?2, NULL)"},
      {&upsert_text_, "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) "
                      "VALUES(?1, 1, NULL, ?2)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&delete_all_, "DELETE FROM prefs"},
      {&select_all_, "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key"},
  }};
  for (const auto& [target, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
      error = sqlite3_errmsg(db_.get());
      sqlite3_finalize(raw);
      return false;
    }
    target->reset(raw);
  }
  return true;
}

void SqlitePrefs::report_error(std::string_view what) const {
  std::string message(what);
  message.append(" in ").append(quoted(path_)).append(": ").append(sqlite3_errmsg(db_.get()));
  log::error(message);
}

std::optional<PrefEntry> SqlitePrefs::decode_row(sqlite3_stmt* statement, int first_column,
                                                 std::string key) const {
  const int kind = sqlite3_column_int(statement, first_column);
  const int int_column = first_column + 1;
  const int text_column = first_column + 2;
  const auto damaged = [&](std::string_view why) {
    warn_once(describe_key(key) + " in " + quoted(path_) + " " + std::string(why) +
              "; treating it as absent");
    return std::nullopt;
  };
  if (sqlite3_column_type(statement, first_column) != SQLITE_INTEGER ||
      (kind != kKindInteger && kind != kKindText)) {
    return damaged("has an unknown kind " + column_text(statement, first_column));
  }
  if (kind == kKindText) {
    if (sqlite3_column_type(statement, text_column) != SQLITE_TEXT) {
      return damaged("is a text without a text value");
    }
    return PrefEntry{std::move(key), PrefKind::text, 0, column_text(statement, text_column)};
  }
  const sqlite3_int64 value = sqlite3_column_int64(statement, int_column);
  if (sqlite3_column_type(statement, int_column) != SQLITE_INTEGER ||
      value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return damaged("is an integer without a 32-bit integer value");
  }
  return PrefEntry{std::move(key), PrefKind::integer, static_cast<int>(value), {}};
}

std::optional<PrefEntry> SqlitePrefs::find(std::string_view key) const {
  sqlite3_stmt* statement = select_.get();
  Reset reset(statement);
  bind_text(statement, 1, key);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    return decode_row(statement, 0, std::string(key));
  }
  if (rc != SQLITE_DONE) {
    report_error("cannot read " + describe_key(key));
  }
  return std::nullopt;
}

int SqlitePrefs::get_int(std::string_view key, int fallback) const {
  std::optional<PrefEntry> entry = find(key);
  if (!entry) {
    return fallback;
  }
  if (entry->kind != PrefKind::integer) {
    warn_kind_mismatch(key, entry->kind, PrefKind::integer);
    return fallback;
  }
  return entry->int_value;
}

std::string SqlitePrefs::get_string(std::string_view key, std::string_view fallback) const {
  std::optional<PrefEntry> entry = find(key);
  if (!entry) {
    return std::string(fallback);
  }
  if (entry->kind != PrefKind::text) {
    warn_kind_mismatch(key, entry->kind, PrefKind::text);
    return std::string(fallback);
  }
  return std::move(entry->text_value);
}

bool SqlitePrefs::has_key(std::string_view key) const { return find(key).has_value(); }

bool SqlitePrefs::run_write(sqlite3_stmt* statement) {
  Reset reset(statement);
  return sqlite3_step(statement) == SQLITE_DONE;
}

// The error text is built only on failure: the write path stays free of allocations.
void SqlitePrefs::set_int(std::string_view key, int value) {
  sqlite3_stmt* statement = upsert_int_.get();
  bind_text(statement, 1, key);
  sqlite3_bind_int64(statement, 2, value);
  if (!run_write(statement)) {
    report_error("cannot save " + describe_key(key) + " = " + std::to_string(value));
  }
}

void SqlitePrefs::set_string(std::string_view key, std::string_view value) {
  sqlite3_stmt* statement = upsert_text_.get();
  bind_text(statement, 1, key);
  bind_text(statement, 2, value);
  if (!run_write(statement)) {
    report_error("cannot save " + describe_key(key));
  }
}

void SqlitePrefs::delete_key(std::string_view key) {
  sqlite3_stmt* statement = delete_.get();
  bind_text(statement, 1, key);
  if (!run_write(statement)) {
    report_error("cannot delete " + describe_key(key));
  }
}

void SqlitePrefs::delete_all() {
  if (!run_write(delete_all_.get())) {
    report_error("cannot delete all preferences");
  }
}

std::vector<PrefEntry> SqlitePrefs::entries() const {
  std::vector<PrefEntry> result;
  sqlite3_stmt* statement = select_all_.get();
  Reset reset(statement);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (std::optional<PrefEntry> entry = decode_row(statement, 1, column_text(statement, 0))) {
      result.push_back(std::move(*entry));
    }
  }
  if (rc != SQLITE_DONE) {
    report_error("cannot list the preferences");
  }
  return result;
}

void SqlitePrefs::checkpoint() {
  int log_frames = 0;
  int checkpointed = 0;
  if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames,
                                &checkpointed) != SQLITE_OK) {
    log::warning("checkpoint of " + quoted(path_) + " failed: " + sqlite3_errmsg(db_.get()));
  }
}

}  // namespace hb
