// The store through power cuts. A writer sets integers and long texts, each set flushed now
// and then and the log checkpointed now and then, while the power-cut file layer waits for its
// chosen operation; there the disk is imaged: SQLite's files as synced plus any of the writes
// since, the write journal (which is never synced after it is made: a killed process keeps it,
// a power cut need not) with each of its pages either as made or as it stood, some torn at a
// sector. The images are written back and the store opened as the next start would open it.
// It must open without calling the file broken, pass SQLite's integrity check, hold no value
// that was never set (no torn text), and lose no value that had been synced.
//
// HB_POWER_CUTS sets the number of cuts and HB_POWER_CUT_FIRST_SEED the first seed (the soak
// script runs many); the seed of each is printed with any failure, and HB_POWER_CUT_SEED
// replays one.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>

#include "platform/backend/sqlite/sqlite_prefs.h"
#include "platform/core/log.h"
#include "tests/platform/services/power_cut_vfs.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {
namespace fs = std::filesystem;

constexpr int kSets = 400;
constexpr int kIntKeys = 8;
constexpr int kTextKeys = 3;
constexpr std::size_t kPage = 4096;
constexpr std::size_t kSector = 512;

std::string int_key(int i) { return "K" + std::to_string(i % kIntKeys); }
std::string text_key(int i) { return "T" + std::to_string(i % kTextKeys); }
// Long enough to span pages, so a torn write would show as a text nobody set.
std::string text_for(int i) {
  return "v" + std::to_string(i) + ":" + std::string(static_cast<std::size_t>(i * 37 % 6000), static_cast<char>('a' + i % 26));
}
std::optional<int> text_number(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (text.empty() || text[0] != 'v' || colon == std::string::npos) return std::nullopt;
  const int i = std::atoi(text.substr(1, colon - 1).c_str());
  if (text_for(i) != text) return std::nullopt;
  return i;
}

// The rows of a store, read with SQLite alone. Empty when it cannot be read.
std::map<std::string, std::string> rows_of(const fs::path& path) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
      while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const int column = sqlite3_column_int(s, 1) == 0 ? 2 : 3;
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        rows[key ? key : ""] = value ? value : "";
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return rows;
}

std::string integrity_of(const fs::path& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    result.clear();
    while (sqlite3_step(s) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

// The whole file in one read (the journal is 16 MiB; a byte-wise read is slow in the debug build).
std::string whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The journal as the disk may hold it: each page that changed since the file was made is the
// page as made or as it stands now, and one in ten is a mix of the two by sector.
std::string journal_image(const fs::path& path, const std::string& as_made, std::mt19937& random) {
  std::string now = whole_file(path);
  if (now.size() != as_made.size()) return now;
  std::bernoulli_distribution reached(0.5);
  std::bernoulli_distribution torn(0.1);
  for (std::size_t page = 0; page < now.size(); page += kPage) {
    if (std::memcmp(now.data() + page, as_made.data() + page, kPage) == 0) continue;
    if (torn(random)) {
      for (std::size_t at = page; at < page + kPage; at += kSector) {
        if (!reached(random)) std::memcpy(now.data() + at, as_made.data() + at, kSector);
      }
    } else if (!reached(random)) {
      std::memcpy(now.data() + page, as_made.data() + page, kPage);
    }
  }
  return now;
}

struct Trial {
  bool cut = false;
  std::uint64_t syncs = 0;
  int synced_values = 0;  // values the synced files held, each checked afterwards
  std::string note;
  std::vector<std::string> problems;
};

// Sets until the cut (or the end), in batches a flush apart, checkpointing now and then.
void write_until_cut(SqlitePrefs& store, const test::PowerCutVfs& vfs) {
  for (int i = 1; i <= kSets && !vfs.cut_taken(); ++i) {
    store.set_int(int_key(i), i);
    if (i % 3 == 0) store.set_string(text_key(i), text_for(i));
    if (i % 7 == 0) store.flush();
    if (i % 60 == 0) store.checkpoint();
  }
  store.flush();
}

Trial run_trial(std::uint32_t seed, std::uint64_t cut_at) {
  Trial trial;
  test::TempDir dir;
  const fs::path path = dir / "prefs.sqlite3";
  const fs::path journal = path.string() + "-hbj";
  std::map<std::string, std::string> images;
  std::map<std::string, std::string> synced;
  {
    test::PowerCutVfs vfs(seed);
    SqlitePrefsOpen opened = SqlitePrefs::open(path);
    if (!opened.store) {
      trial.problems.push_back("the fresh store did not open: " + opened.note);
      return trial;
    }
    const std::string as_made = whole_file(journal);
    vfs.image_also(journal, [&](std::mt19937& random) { return journal_image(journal, as_made, random); });
    vfs.cut_at(cut_at);
    write_until_cut(*opened.store, vfs);
    opened.store.reset();  // what it does after the cut never reached the disk
    trial.cut = vfs.cut_taken();
    trial.syncs = vfs.syncs();
    images = vfs.images();
    synced = vfs.synced_at_cut();
  }
  if (!trial.cut) return trial;

  // What was synced before the cut: the values no cut may take.
  test::TempDir reference;
  for (const auto& [file, bytes] : synced) test::write_bytes(reference / fs::path(file).filename().string(), bytes);
  const std::map<std::string, std::string> synced_rows = rows_of(reference / "prefs.sqlite3");

  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (!images.contains(entry.path().string())) fs::remove(entry.path());  // made after the cut, or the -shm
  }
  for (const auto& [file, bytes] : images) test::write_bytes(file, bytes);

  ::testing::internal::CaptureStderr();
  {
    SqlitePrefsOpen opened = SqlitePrefs::open(path);
    trial.note = opened.note;
    if (!opened.store) {
      trial.problems.push_back("the store did not open after the cut: " + opened.note);
    } else {
      if (opened.note.find("not a valid store") != std::string::npos) trial.problems.push_back("called broken: " + opened.note);
      for (const auto& [key, value] : synced_rows) {
        ++trial.synced_values;
        const bool text = key[0] == 'T';
        const int before = text ? text_number(value).value_or(-1) : std::atoi(value.c_str());
        if (!opened.store->has_key(key)) {
          trial.problems.push_back(key + " was synced as " + std::to_string(before) + " and is gone");
          continue;
        }
        const int after = text ? text_number(opened.store->get_string(key)).value_or(-1) : opened.store->get_int(key);
        if (after < before) {
          trial.problems.push_back(key + " was synced as " + std::to_string(before) + " and reads " + std::to_string(after));
        }
      }
      for (const PrefEntry& e : opened.store->entries()) {
        const int i = e.kind == PrefKind::text ? text_number(e.text_value).value_or(-1) : e.int_value;
        const bool set_once = i >= 1 && i <= kSets && (e.kind == PrefKind::text ? text_key(i) : int_key(i)) == e.key;
        if (!set_once) trial.problems.push_back(e.key + " holds a value never set: " + e.text_value + std::to_string(e.int_value));
      }
    }
  }
  ::testing::internal::GetCapturedStderr();
  const std::string integrity = integrity_of(path);
  if (integrity != "ok") trial.problems.push_back("integrity check: " + integrity);
  return trial;
}

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(PowerCuts, NoCutCorruptsTheStoreTearsAValueOrLosesASyncedOne) {
  log::set_console_level(log::Level::info);
  // The layer decides what is durable; a memory folder spares the real disk the journal's syncs.
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  // How many operations a whole run takes, so the cuts land all over it.
  std::uint64_t operations = 0;
  {
    test::TempDir dir;
    test::PowerCutVfs vfs(1);
    SqlitePrefsOpen opened = SqlitePrefs::open(dir / "prefs.sqlite3");
    ASSERT_NE(opened.store, nullptr);
    write_until_cut(*opened.store, vfs);
    opened.store.reset();
    operations = vfs.operations();
  }
  ASSERT_GT(operations, 100u) << "the writer should give the cuts many places to land";

  const std::uint64_t only_seed = env_number("HB_POWER_CUT_SEED", 0);
  const std::uint64_t cuts = only_seed ? 1 : env_number("HB_POWER_CUTS", 40);
  int taken = 0;
  int synced_values = 0;
  int with_note = 0;
  int log_notes = 0;
  int failures = 0;
  for (std::uint64_t n = 0; n < cuts; ++n) {
    const auto seed = static_cast<std::uint32_t>(only_seed ? only_seed : env_number("HB_POWER_CUT_FIRST_SEED", 1000) + n);
    std::mt19937 random(seed);
    const std::uint64_t cut_at = std::uniform_int_distribution<std::uint64_t>(1, operations)(random);
    const Trial trial = run_trial(seed, cut_at);
    taken += trial.cut;
    synced_values += trial.synced_values;
    with_note += !trial.note.empty();
    log_notes += trial.note.find("write-ahead log") != std::string::npos;
    if (std::getenv("HB_POWER_CUT_NOTES") && !trial.note.empty()) std::printf("seed %u: %s\n", seed, trial.note.c_str());
    if (!trial.problems.empty()) {
      ++failures;
      ADD_FAILURE() << "seed " << seed << ", cut at operation " << cut_at << " of " << operations << ": "
                    << trial.problems.front() << (trial.problems.size() > 1 ? " (and more)" : "")
                    << (trial.note.empty() ? "" : "; the store said: " + trial.note);
    }
  }
  std::printf(
      "power cuts: %d taken of %llu tried, %d synced values checked, %d opens with a note (%d on the write-ahead log), "
      "%d failures\n",
      taken, static_cast<unsigned long long>(cuts), synced_values, with_note, log_notes, failures);
  EXPECT_GT(taken, static_cast<int>(cuts / 2)) << "most cuts should land before the writer ends";
  // Unsynced frames lost or torn at the log's end are what a cut leaves, not damage: the player
  // is told nothing. Only a cut that by chance leaves a frame broken between intact committed
  // ones looks like damage, a few in a hundred at most.
  EXPECT_LE(log_notes, taken / 10) << "ordinary cuts were reported as a damaged log";
}

}  // namespace
}  // namespace hb
