// SQLite preference store. Opening checks an existing file (and its write-ahead log) before
// anything is written to it, so a file that is not ours, or a damaged log, keeps its original
// bytes aside. The game thread touches only memory; the worker owns the SQLite connection.
#include "platform/backend/sqlite/sqlite_prefs.h"

#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <ctime>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/backend/sqlite/pref_journal.h"
#include "platform/core/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/browser.h"
#endif

namespace hb {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 1000;
constexpr std::array<std::string_view, 4> kSidecars = {"-wal", "-shm", "-journal", kJournalSuffix};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
    "int_value INTEGER, text_value TEXT)";
// The number of the last journal record in the file, written in the same transaction as the
// record: the file, not the journal's unsynced header, says what it holds. After a power cut
// the header can be older than the file (or the journal newer than both), and a replay that
// trusted it would write older values over synced ones.
constexpr const char* kCreateAppliedTable = "CREATE TABLE IF NOT EXISTS journal_applied(seq INTEGER NOT NULL)";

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
    case SQLITE_READONLY:
    case SQLITE_PERM:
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


// ---------------------------------------------------------------- the write-ahead log

std::uint32_t big_endian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// SQLite's WAL checksum: pairs of 32-bit words, in the byte order the log's magic names.
void wal_checksum(const unsigned char* data, std::size_t size, bool big, std::uint32_t& s1, std::uint32_t& s2) {
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    std::uint32_t x0 = 0;
    std::uint32_t x1 = 0;
    if (big) {
      x0 = big_endian(data + i);
      x1 = big_endian(data + i + 4);
    } else {
      std::memcpy(&x0, data + i, 4);
      std::memcpy(&x1, data + i + 4, 4);
    }
    s1 += x0 + s2;
    s2 += x1 + s1;
  }
}

// What the log check found. A log SQLite reads only in part is not damaged for that: after a
// power cut, the frames written since the last sync reach the disk in any order or not at all,
// and SQLite itself stops at the first frame whose salts or checksum are wrong.
struct WalCheck {
  std::optional<std::string> damage;  // the log cannot be trusted: keep a copy, say so
  std::size_t frames = 0;             // whole frames in the file
  std::size_t readable = 0;           // frames SQLite reads before the first bad one
  bool unread_bytes = false;          // frames (or part of one) past the readable ones
  bool torn = false;                  // the first of them is of this generation: a write cut short
};

constexpr std::uint32_t kWalMagicLittle = 0x377f0682;
constexpr std::uint32_t kWalFormatVersion = 3007000;
constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kWalFrameHeaderBytes = 24;

// The 32-byte header: magic, format version, page size, checkpoint sequence, two salts and
// the checksum of the first 24 bytes. Anything wrong here and the file is not a log SQLite
// wrote, or it was damaged: a cut leaves the header old or new, never torn (one write, inside
// one sector, made before any frame of its generation).
std::optional<std::string> wal_header_damage(const unsigned char* data, std::size_t size, std::uint32_t& page_size) {
  if (size < kWalHeaderBytes) return "it is " + std::to_string(size) + " bytes, shorter than its own header";
  const std::uint32_t magic = big_endian(data);
  if ((magic & ~1u) != kWalMagicLittle) return std::string("its header is not a write-ahead log header");
  page_size = big_endian(data + 8);
  if (page_size == 1) page_size = 65536;
  if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1)) != 0 ||
      big_endian(data + 4) != kWalFormatVersion) {
    return std::string("its header names no page size or version SQLite writes");
  }
  std::uint32_t s1 = 0;
  std::uint32_t s2 = 0;
  wal_checksum(data, 24, magic & 1, s1, s2);
  if (s1 != big_endian(data + 24) || s2 != big_endian(data + 28)) return std::string("its header fails its checksum");
  return std::nullopt;
}

// Reads a -wal file as SQLite would, without SQLite. Each frame carries the log's salts and a
// checksum that runs on from the frame before it (whose running sums its header stores), so a
// frame can be checked from its predecessor's header alone. A torn or stale tail is ordinary.
// Damage is one broken frame (of this generation, by its salts) in an otherwise whole log:
// every later frame of the generation checks out from the one before it (the newest may be cut
// short, as a kill leaves it) and a transaction among them committed. That is a frame spoiled
// in place, and SQLite would drop the committed frames after it. Writes lost to a power cut
// leave a ragged tail instead, gaps upon gaps; a cut that left only the one gap looks the same
// and is kept aside too.
WalCheck check_wal(const fs::path& wal) {
  WalCheck check;
  std::ifstream in(wal, std::ios::binary);
  if (!in) return check;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) return check;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::uint32_t page_size = 0;
  check.damage = wal_header_damage(data, bytes.size(), page_size);
  if (check.damage) return check;
  const bool big = data[3] & 1;
  const std::size_t frame_size = kWalFrameHeaderBytes + std::size_t{page_size};
  check.frames = (bytes.size() - kWalHeaderBytes) / frame_size;
  const auto frame = [&](std::size_t i) { return data + kWalHeaderBytes + i * frame_size; };
  // Whether frame i carries this generation's salts and checks out, running on from `s1`, `s2`.
  const auto sound = [&](std::size_t i, std::uint32_t s1, std::uint32_t s2) {
    const unsigned char* f = frame(i);
    if (std::memcmp(f + 8, data + 16, 8) != 0 || big_endian(f) == 0) return false;
    wal_checksum(f, 8, big, s1, s2);
    wal_checksum(f + kWalFrameHeaderBytes, page_size, big, s1, s2);
    return s1 == big_endian(f + 16) && s2 == big_endian(f + 20);
  };
  const auto sums_of = [&](std::size_t i) {
    const unsigned char* at = i == 0 ? data + 24 : frame(i - 1) + 16;  // what frame i runs on from
    return std::pair{big_endian(at), big_endian(at + 4)};
  };
  while (check.readable < check.frames) {
    const auto [s1, s2] = sums_of(check.readable);
    if (!sound(check.readable, s1, s2)) break;
    ++check.readable;
  }
  check.unread_bytes = bytes.size() > kWalHeaderBytes + check.readable * frame_size;
  const std::size_t bad = check.readable;
  std::size_t last_ours = bad;  // the newest frame carrying this generation's salts
  for (std::size_t i = bad; i < check.frames; ++i) {
    if (std::memcmp(frame(i) + 8, data + 16, 8) == 0) last_ours = i;
  }
  // Frames of an older generation past the newest are what a log restarted in place leaves.
  check.torn = check.unread_bytes && (bad >= check.frames || std::memcmp(frame(bad) + 8, data + 16, 8) == 0);
  if (bad >= check.frames || std::memcmp(frame(bad) + 8, data + 16, 8) != 0) return check;
  bool committed = false;
  for (std::size_t i = bad + 1; i <= last_ours; ++i) {
    const auto [s1, s2] = sums_of(i);
    if (!sound(i, s1, s2)) {
      if (i < last_ours) return check;  // a second gap: writes lost, not a frame spoiled
      break;                            // the newest frame cut short, as a kill leaves it
    }
    committed = committed || big_endian(frame(i) + 4) != 0;  // a commit frame names the database's size
  }
  if (committed) {
    check.damage = "frame " + std::to_string(bad + 1) + " of " + std::to_string(check.frames) +
                   " is damaged (its checksum is wrong) and whole committed frames follow it";
  }
  return check;
}

bool copy_file_exactly(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::none, ec);
  if (ec) error = "copying " + quoted(from) + " to " + quoted(to) + " failed: " + ec.message();
  return !ec;
}

// Copies the store and its damaged sidecar under one aside name, so the copy opens as the
// files stood; the originals stay for SQLite to recover what came before the damage.
std::optional<fs::path> copy_aside(const fs::path& path, std::string_view sidecar, std::string& error) {
  std::optional<fs::path> aside = aside_name(path);
  if (!aside) {
    error = "no free name to copy it aside";
    return std::nullopt;
  }
  if (path_taken(path) && !copy_file_exactly(path, *aside, error)) return std::nullopt;
  if (!copy_file_exactly(path.string() + std::string(sidecar), aside->string() + std::string(sidecar), error)) {
    return std::nullopt;
  }
  return aside;
}

// A journal file is copied (with the store, as copy_aside does); a directory or a link in its
// place is renamed, since it cannot be copied and the new journal needs the name.
std::optional<fs::path> move_journal_aside(const fs::path& path, std::string& error) {
  const fs::path journal = path.string() + std::string(kJournalSuffix);
  std::error_code ec;
  if (fs::symlink_status(journal, ec).type() == fs::file_type::regular) return copy_aside(path, kJournalSuffix, error);
  std::optional<fs::path> aside = aside_name(path);
  if (!aside) {
    error = "no free name to move it aside";
    return std::nullopt;
  }
  fs::rename(journal, aside->string() + std::string(kJournalSuffix), ec);
  if (ec) {
    error = "moving it aside failed: " + ec.message();
    return std::nullopt;
  }
  return aside;
}

// ---------------------------------------------------------------- read-only stores

bool writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

// A file URI for SQLite: '%', '?' and '#' would otherwise end or bend the path.
std::string file_uri(const fs::path& path, std::string_view query) {
  std::string uri = "file:";
  for (char c : fs::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri.push_back('%');
      uri.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
      uri.push_back(kHex[c & 0xF]);
    } else {
      uri.push_back(c);
    }
  }
  return uri.append("?").append(query);
}

}  // namespace

void SqlitePrefs::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqlitePrefs::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

namespace {

// Every row of a store that cannot be written, read without writing a byte: through the log
// when SQLite can share it, else the main file alone (immutable: no lock, no -shm).
std::vector<PrefEntry> read_saved(const fs::path& path) {
  std::vector<PrefEntry> rows;
  for (const std::string& uri : {file_uri(path, "mode=ro"), file_uri(path, "immutable=1")}) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
      rows.clear();
      const int rc = for_each_row(db, "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key", [&](sqlite3_stmt* s) {
        const int kind = sqlite3_column_int(s, 1);
        if (kind == SqlitePrefs::kKindInteger && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
          const sqlite3_int64 v = sqlite3_column_int64(s, 2);
          if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            rows.push_back({column_text(s, 0), PrefKind::integer, static_cast<int>(v), {}});
          }
        } else if (kind == SqlitePrefs::kKindText && sqlite3_column_type(s, 3) == SQLITE_TEXT) {
          rows.push_back({column_text(s, 0), PrefKind::text, 0, column_text(s, 3)});
        }
      });
      sqlite3_close_v2(db);
      if (rc == SQLITE_OK) return rows;
    } else {
      sqlite3_close_v2(db);
    }
  }
  return {};
}

SqlitePrefsOpen read_only_store(const fs::path& path, const std::string& why) {
  SqlitePrefsOpen result;
  result.read_only = true;
  if (path_taken(path)) result.saved = read_saved(path);
  result.note = "preferences file " + quoted(path) + " cannot be written (" + why +
                "): playing on a store in memory" + (result.saved.empty() ? "" : " that starts from what it holds") +
                "; progress will not be saved this run";
  log::error(result.note);
  return result;
}

}  // namespace

SqlitePrefsOpen SqlitePrefs::open(const fs::path& path) {
  SqlitePrefsOpen result;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  if (fs::is_directory(folder, ec) && !writable(folder)) return read_only_store(path, "its folder is read-only");
  if (path_taken(path) && !writable(path)) return read_only_store(path, "the file is read-only");

  // Each part of the note is logged once, as it is found.
  const auto add_note = [&](const std::string& more) {
    log::error(more);
    result.note = result.note.empty() ? more : result.note + "; " + more;
  };
  const fs::path wal = path.string() + "-wal";
  // Either way the file may lack writes its journal's header calls done, so the journal
  // replays all it still holds (what the file already has is skipped by number).
  bool wal_lost_writes = false;
  if (path_taken(path) && path_taken(wal)) {
    const WalCheck check = check_wal(wal);
    wal_lost_writes = check.damage || check.unread_bytes;
    if (!check.damage && check.torn) {
      log::info("the write-ahead log " + quoted(wal) + " of the preferences ends in writes that never reached the disk whole (" +
                std::to_string(check.readable) + " of its " + std::to_string(check.frames) +
                " frames read); opening it as SQLite reads it, and its write journal gives back what it still holds");
    }
    if (const std::optional<std::string>& damage = check.damage) {
      std::string error;
      std::optional<fs::path> aside = copy_aside(path, "-wal", error);
      add_note("the write-ahead log " + quoted(wal) + " of the preferences was damaged (" + *damage + "); " +
               (aside ? "kept a copy of the store and its log as " + quoted(*aside) + " and " +
                            quoted(fs::path(aside->string() + "-wal"))
                      : "could not keep a copy (" + error + ")") +
               "; the store keeps what the log held before the damage and what its write journal still holds");
    }
  }
  if (path_taken(path)) {
    Inspection inspection = inspect(path);
    if (inspection.verdict == Verdict::unavailable) {
      add_note("cannot use preferences file " + quoted(path) + ": " + inspection.reason + "; the file was left as it is");
      return result;
    }
    if (inspection.verdict == Verdict::broken) {
      std::string error;
      std::optional<fs::path> aside = move_aside(path, error);
      if (!aside) {
        add_note("preferences file " + quoted(path) + " is not a valid store (" + inspection.reason + ") and " + error);
        return result;
      }
      add_note("preferences file " + quoted(path) + " was not a valid store (" + inspection.reason + "); moved it to " +
               quoted(*aside) + " and started a new empty store");
    }
  }
  std::string error;
  std::string journal_note;
  result.store = create(path, error, journal_note, wal_lost_writes);
  if (!journal_note.empty()) add_note(journal_note);
  if (!result.store) add_note(error);
  return result;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::create(const fs::path& path, std::string& error, std::string& note,
                                                 bool lost_writes) {
  const auto fail = [&](std::string why) {
    error = "cannot create preferences file " + quoted(path) + ": " + why;
    return nullptr;
  };
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // WAL with synchronous=NORMAL: a commit survives a killed process, and a power cut can lose
  // at most the last commits but never corrupts the file.
  if (pragma_text(raw, "PRAGMA journal_mode=WAL") != "wal") {
    log::warning("preferences file " + quoted(path) + " could not switch to WAL: " + sqlite3_errmsg(raw));
  }
  // The worker checkpoints by size itself; after one, the log restarts from its beginning and
  // is cut back to this size if a large write made it grow.
  rc = for_each_row(raw, "PRAGMA synchronous=NORMAL", nullptr);
  if (rc == SQLITE_OK) rc = for_each_row(raw, "PRAGMA wal_autocheckpoint=0", nullptr);
  if (rc == SQLITE_OK) rc = for_each_row(raw, "PRAGMA journal_size_limit=1048576", nullptr);
  if (rc == SQLITE_OK) rc = for_each_row(raw, kCreateTable, nullptr);
  if (rc == SQLITE_OK) rc = for_each_row(raw, kCreateAppliedTable, nullptr);
  std::uint64_t in_file = 0;
  if (rc == SQLITE_OK) {
    rc = for_each_row(raw, "SELECT seq FROM journal_applied WHERE rowid = 1", [&](sqlite3_stmt* s) {
      in_file = static_cast<std::uint64_t>(std::max<sqlite3_int64>(0, sqlite3_column_int64(s, 0)));
    });
  }
  if (rc != SQLITE_OK) return fail(sqlite3_errmsg(raw));

  const fs::path journal_path = path.string() + std::string(kJournalSuffix);
  if (std::optional<std::string> foreign = PrefJournal::foreign(journal_path)) {
    // Starting the journal again would zero the file (or fail on what is not one): its bytes
    // go aside first, a copy of a file, the thing itself otherwise.
    std::string aside_error;
    std::optional<fs::path> aside = move_journal_aside(path, aside_error);
    if (!aside) return fail("its write journal " + quoted(journal_path) + " is not one (" + *foreign + ") and " + aside_error);
    note = "the write journal " + quoted(journal_path) + " of the preferences was not one (" + *foreign + "); kept it as " +
           quoted(fs::path(aside->string() + std::string(kJournalSuffix))) +
           "; started a new journal, and the store keeps what its file holds";
  }
  std::string journal_error;
  std::unique_ptr<PrefJournal> journal = PrefJournal::open(journal_path, journal_error);
  if (!journal) return fail(journal_error);
  // One game at a time: two writers of one journal would write over each other's records.
  if (::flock(journal->fd(), LOCK_EX | LOCK_NB) != 0) {
    return fail("another copy of the game is using it (" + quoted(journal_path) + " is locked)");
  }

  std::unique_ptr<SqlitePrefs> store(new SqlitePrefs(path, std::move(db), std::move(journal)));
  if (!store->prepare_all(error)) return fail(error);
  // What the last run committed but its worker had not written yet.
  store->applied_seq_ = store->journal_->applied_seq();
  std::vector<std::string> failed;
  bool began = run_write(store->begin_.get());
  const PrefJournal::Replay replay = store->journal_->replay([&](const JournalRecord& record) {
    if (record.seq > in_file && !store->apply(record)) failed.push_back(std::string(record.key));
    store->applied_seq_ = std::max(store->applied_seq_, record.seq);
  }, lost_writes);
  // A journal started again (or never written back) numbers on from what the file holds.
  store->applied_seq_ = std::max(store->applied_seq_, in_file);
  store->journal_->continue_after(store->applied_seq_);
  if (replay.damage) {
    // Before anything writes the journal again, so the copy is the damaged file as it stood.
    std::string copy_error;
    std::optional<fs::path> aside = copy_aside(path, kJournalSuffix, copy_error);
    note = "the write journal " + quoted(journal_path) + " of the preferences was damaged (" + *replay.damage + "); " +
           (aside ? "kept a copy as " + quoted(fs::path(aside->string() + std::string(kJournalSuffix)))
                  : "could not keep a copy (" + copy_error + ")") +
           "; the store keeps the " + std::to_string(replay.records) + " records before the damage";
  }
  began = began && failed.empty() && store->note_applied(store->applied_seq_) && run_write(store->commit_.get());
  if (!began) {
    const std::string why = sqlite3_errmsg(store->db_.get());
    run_write(store->rollback_.get());
    return fail("writing the " + std::to_string(replay.records) + " journal records of the last run failed: " + why);
  }
  store->journal_->mark_applied(store->journal_->published_position(), store->applied_seq_);
  if (!store->load_mirror(error)) return fail(error);
#ifndef __EMSCRIPTEN__
  store->worker_ = std::thread([s = store.get()] { s->worker_loop(); });
#endif
  return store;
}

SqlitePrefs::SqlitePrefs(fs::path path, Db db, std::unique_ptr<PrefJournal> journal)
    : path_(std::move(path)), db_(std::move(db)), journal_(std::move(journal)) {}

SqlitePrefs::~SqlitePrefs() {
  if (worker_.joinable()) {
    flush();
    stop_.store(true);
    wake_worker();
    worker_.join();
  }
  std::lock_guard lock(db_mutex_);
  int log_frames = 0;
  int checkpointed = 0;
  sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames, &checkpointed);
  // Statements go before the connection: members are destroyed in reverse order.
}

bool SqlitePrefs::prepare_all(std::string& error) {
  const std::array<std::pair<Statement*, const char*>, 9> statements = {{
      {&upsert_int_, "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) "
                     "VALUES(?1, 0, ?2, NULL)"},
      {&upsert_text_, "INSERT OR REPLACE INTO prefs(key, kind, int_value, text_value) "
                      "VALUES(?1, 1, NULL, ?2)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&delete_all_, "DELETE FROM prefs"},
      {&select_all_, "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&set_applied_, "INSERT OR REPLACE INTO journal_applied(rowid, seq) VALUES(1, ?1)"},
  }};
  for (const auto& [target, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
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

std::optional<PrefEntry> SqlitePrefs::decode_row(sqlite3_stmt* statement, int first_column, std::string key) {
  const int kind = sqlite3_column_int(statement, first_column);
  const int int_column = first_column + 1;
  const int text_column = first_column + 2;
  const auto damaged = [&](std::string_view why) {
    damaged_.emplace(key, describe_key(key) + " in " + quoted(path_) + " " + std::string(why) + "; treating it as absent");
    return std::nullopt;
  };
  if (sqlite3_column_type(statement, first_column) != SQLITE_INTEGER || (kind != kKindInteger && kind != kKindText)) {
    return damaged("has an unknown kind " + column_text(statement, first_column));
  }
  if (kind == kKindText) {
    if (sqlite3_column_type(statement, text_column) != SQLITE_TEXT) return damaged("is a text without a text value");
    return PrefEntry{std::move(key), PrefKind::text, 0, column_text(statement, text_column)};
  }
  const sqlite3_int64 value = sqlite3_column_int64(statement, int_column);
  if (sqlite3_column_type(statement, int_column) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    return damaged("is an integer without a 32-bit integer value");
  }
  return PrefEntry{std::move(key), PrefKind::integer, static_cast<int>(value), {}};
}

bool SqlitePrefs::load_mirror(std::string& error) {
  sqlite3_stmt* statement = select_all_.get();
  Reset reset(statement);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::string key = column_text(statement, 0);
    if (std::optional<PrefEntry> entry = decode_row(statement, 1, key)) mirror_.emplace(std::move(key), std::move(*entry));
  }
  if (rc != SQLITE_DONE) {
    error = std::string("reading it failed: ") + sqlite3_errmsg(db_.get());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- reads: memory only

const PrefEntry* SqlitePrefs::find(std::string_view key) const {
  auto it = mirror_.find(key);
  if (it != mirror_.end()) return &it->second;
  if (!damaged_.empty()) {
    auto bad = damaged_.find(key);
    if (bad != damaged_.end()) warn_once(bad->second);
  }
  return nullptr;
}

int SqlitePrefs::get_int(std::string_view key, int fallback) const {
  const PrefEntry* entry = find(key);
  if (!entry) return fallback;
  if (entry->kind != PrefKind::integer) {
    warn_kind_mismatch(key, entry->kind, PrefKind::integer);
    return fallback;
  }
  return entry->int_value;
}

std::string SqlitePrefs::get_string(std::string_view key, std::string_view fallback) const {
  const PrefEntry* entry = find(key);
  if (!entry) return std::string(fallback);
  if (entry->kind != PrefKind::text) {
    warn_kind_mismatch(key, entry->kind, PrefKind::text);
    return std::string(fallback);
  }
  return entry->text_value;
}

bool SqlitePrefs::has_key(std::string_view key) const { return find(key) != nullptr; }

std::vector<PrefEntry> SqlitePrefs::entries() const {
  std::vector<PrefEntry> result;
  result.reserve(mirror_.size());
  for (const auto& [key, entry] : mirror_) result.push_back(entry);
  return result;
}

// ---------------------------------------------------------------- writes: the journal

void SqlitePrefs::set_int(std::string_view key, int value) {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) it = mirror_.emplace(std::string(key), PrefEntry{std::string(key), PrefKind::integer, 0, {}}).first;
  it->second.kind = PrefKind::integer;
  it->second.int_value = value;
  it->second.text_value.clear();
  commit({0, JournalOp::set_int, key, value, {}});
}

void SqlitePrefs::set_string(std::string_view key, std::string_view value) {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) it = mirror_.emplace(std::string(key), PrefEntry{std::string(key), PrefKind::text, 0, {}}).first;
  it->second.kind = PrefKind::text;
  it->second.int_value = 0;
  it->second.text_value.assign(value);
  commit({0, JournalOp::set_text, key, 0, value});
}

void SqlitePrefs::delete_key(std::string_view key) {
  auto it = mirror_.find(key);
  if (it != mirror_.end()) mirror_.erase(it);
  commit({0, JournalOp::remove, key, 0, {}});
}

void SqlitePrefs::delete_all() {
  mirror_.clear();
  damaged_.clear();
  commit({0, JournalOp::remove_all, {}, 0, {}});
}

// A set is committed once its record is in the journal. Only when the worker has fallen a
// whole journal behind (or the value is too large for it) does the game thread wait.
void SqlitePrefs::commit(JournalRecord record) {
  if (!damaged_.empty() && record.op != JournalOp::remove_all) damaged_.erase(std::string(record.key));
  if (journal_->append(record.op, record.key, record.int_value, record.text)) {
    wake_worker();
    return;
  }
  if (!journal_->fits_ever(record.key, record.text)) {
    // Written straight to the file, after everything before it, holding the worker off.
    flush();
    std::lock_guard lock(db_mutex_);
    if (!(run_write(begin_.get()) && apply(record) && run_write(commit_.get()))) {
      run_write(rollback_.get());
      report_error("cannot save " + describe_key(record.key));
    }
    return;
  }
  for (;;) {
    const std::uint64_t progress = progress_.load();
    if (journal_->append(record.op, record.key, record.int_value, record.text)) break;
    if (failing_.load()) {
      warn_once("preferences file " + quoted(path_) + " cannot be written and its journal is full: progress from here on is not saved");
      return;
    }
    wake_worker();
    progress_.wait(progress);
  }
  wake_worker();
}

void SqlitePrefs::wake_worker() {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the worker's round runs here, and the file then goes
  // to the browser's storage, so a closed tab keeps every set that had returned.
  apply_pending();
  checkpoint_if_large();
  progress_.fetch_add(1);
  web::persist_saved_state();
#else
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_one();
#endif
}

// ---------------------------------------------------------------- the worker

bool SqlitePrefs::run_write(sqlite3_stmt* statement) {
  Reset reset(statement);
  return sqlite3_step(statement) == SQLITE_DONE;
}

bool SqlitePrefs::note_applied(std::uint64_t seq) {
  sqlite3_bind_int64(set_applied_.get(), 1, static_cast<sqlite3_int64>(seq));
  return run_write(set_applied_.get());
}

bool SqlitePrefs::apply(const JournalRecord& record) {
  sqlite3_stmt* statement = nullptr;
  switch (record.op) {
    case JournalOp::set_int:
      statement = upsert_int_.get();
      bind_text(statement, 1, record.key);
      sqlite3_bind_int64(statement, 2, record.int_value);
      break;
    case JournalOp::set_text:
      statement = upsert_text_.get();
      bind_text(statement, 1, record.key);
      bind_text(statement, 2, record.text);
      break;
    case JournalOp::remove:
      statement = delete_.get();
      bind_text(statement, 1, record.key);
      break;
    case JournalOp::remove_all:
      statement = delete_all_.get();
      break;
    case JournalOp::wrap:
      return true;
  }
  return run_write(statement);
}

// Everything published so far, in one transaction. Within a batch only the last record of a
// key counts (and a delete-all drops what came before it), so the worker writes a handful of
// rows however fast the game sets. False when SQLite refused the batch; its records then stay
// in the journal for the next try (or the next run).
bool SqlitePrefs::apply_pending() {
  std::lock_guard lock(db_mutex_);
  const std::uint64_t from = journal_->applied_position();
  if (from >= journal_->published_position()) return true;
  // Views into the ring: the game thread writes over them only after mark_applied.
  std::unordered_map<std::string_view, JournalRecord> last;
  bool clear_first = false;
  std::uint64_t last_seq = applied_seq_;
  std::string_view newest_key;
  const std::uint64_t to = journal_->read(from, [&](const JournalRecord& record) {
    last_seq = record.seq;
    newest_key = record.key;
    if (record.op == JournalOp::remove_all) {
      last.clear();
      clear_first = true;
    } else {
      last.insert_or_assign(record.key, record);
    }
  });
  std::string failed_key(newest_key);
  bool ok = run_write(begin_.get());
  if (ok && clear_first) ok = apply(JournalRecord{0, JournalOp::remove_all, {}, 0, {}});
  for (const auto& [key, record] : last) {
    if (!ok) break;
    if (!apply(record)) {
      ok = false;
      failed_key = std::string(key);
    }
  }
  ok = ok && note_applied(last_seq) && run_write(commit_.get());
  if (!ok) {
    const std::string why = sqlite3_errmsg(db_.get());
    run_write(rollback_.get());
    if (!failing_.exchange(true)) {
      log::error("cannot save " + (failed_key.empty() ? std::string("preferences") : describe_key(failed_key)) + " in " +
                 quoted(path_) + ": " + why + "; the sets are kept in its journal and written once it can be");
    }
    return false;
  }
  if (failing_.exchange(false)) log::info("preferences file " + quoted(path_) + " can be written again");
  applied_seq_ = last_seq;
  journal_->mark_applied(to, last_seq);
  return true;
}

// The worker is the store's only connection, so a passive checkpoint folds the whole log and
// the next write starts it again from the beginning: the log never outgrows this size by much.
void SqlitePrefs::checkpoint_if_large() {
  const bool asked = checkpoint_asked_.exchange(false);
  std::error_code ec;
  const auto wal_size = fs::file_size(path_.string() + "-wal", ec);
  if (!asked && (ec || static_cast<std::int64_t>(wal_size) < kWalCheckpointBytes)) return;
  std::lock_guard lock(db_mutex_);
  int log_frames = 0;
  int checkpointed = 0;
  if (sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &log_frames, &checkpointed) != SQLITE_OK) {
    log::warning("checkpoint of " + quoted(path_) + " failed: " + sqlite3_errmsg(db_.get()));
  }
}

void SqlitePrefs::worker_loop() {
  using namespace std::chrono_literals;
  for (;;) {
    const std::uint64_t seen = wake_.load(std::memory_order_acquire);
    const bool stopping = stop_.load();
    const bool written = apply_pending();
    checkpoint_if_large();
    progress_.fetch_add(1);
    progress_.notify_all();
    if (stopping) return;
    if (!written) {
      std::this_thread::sleep_for(100ms);  // a locked or full disk: try again shortly
      continue;
    }
    // Sleeps until the game publishes a record or asks for something; a wake since `seen`
    // returns at once, so none is lost.
    if (journal_->published_position() == journal_->applied_position()) wake_.wait(seen);
  }
}

void SqlitePrefs::checkpoint() {
  checkpoint_asked_.store(true);
  wake_worker();
}

// While the file cannot be written this returns after one full try that began after the call.
void SqlitePrefs::flush() {
  if (!worker_.joinable()) return;
  const std::uint64_t start = progress_.load();
  for (;;) {
    const std::uint64_t progress = progress_.load();
    if (journal_->applied_position() >= journal_->published_position()) return;
    if (failing_.load() && progress >= start + 2) return;
    wake_worker();
    progress_.wait(progress);
  }
}

}  // namespace hb
