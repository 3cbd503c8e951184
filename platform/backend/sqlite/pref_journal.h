// The preference store's write journal: a fixed-size ring in a file beside the store, mapped
// into memory. The game thread commits a set by copying one record into the mapping; the
// kernel then holds it, so a killed process keeps it without a system call, a disk wait or a
// lock on the game thread. The store's worker thread applies the records to SQLite and marks
// them applied in the file's header; opening replays whatever was not applied yet.
//
// The file is synced once, when it is made: a power cut may leave any of its pages as they were,
// the header's among them, so the header only says where replay starts looking.
//
// A record is written payload first and its magic word last, so a record cut short by a kill
// (its set never returned) is not taken for one; a record whose magic and sequence number are
// right but whose checksum is wrong has been damaged since, and replay stops there and says so.
// May touch: its own file (create, map, read), nothing else.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

enum class JournalOp : std::uint32_t { set_int = 1, set_text = 2, remove = 3, remove_all = 4, wrap = 5 };

struct JournalRecord {
  std::uint64_t seq = 0;
  JournalOp op = JournalOp::set_int;
  std::string_view key;
  std::int64_t int_value = 0;
  std::string_view text;  // views into the mapping: valid until the ring wraps over them
};

class PrefJournal {
 public:
  // Ring bytes; the game writes a handful of keys, so this holds tens of thousands of sets
  // that the worker has not applied yet.
#ifdef __EMSCRIPTEN__
  // The browser keeps the mapping in memory and its storage copies whole files: a small ring.
  static constexpr std::uint64_t kDefaultCapacity = 1u << 20;
#else
  static constexpr std::uint64_t kDefaultCapacity = 16u << 20;
#endif

  // Opens the file, creating it (zero-filled, so no page is allocated later on the write path)
  // when absent or of another size. Nothing on failure, with error set.
  static std::unique_ptr<PrefJournal> open(const std::filesystem::path& path, std::string& error,
                                           std::uint64_t capacity = kDefaultCapacity);
  // Why an existing file at `path` is not a journal open() would take over as it is (open()
  // would start it again, empty): nothing for an absent or empty file, or one never written.
  static std::optional<std::string> foreign(const std::filesystem::path& path,
                                            std::uint64_t capacity = kDefaultCapacity);
  ~PrefJournal();
  PrefJournal(const PrefJournal&) = delete;
  PrefJournal& operator=(const PrefJournal&) = delete;

  struct Replay {
    std::uint64_t records = 0;
    // Set when a record past the last good one is damaged (not merely cut short by a kill).
    std::optional<std::string> damage;
  };
  // Hands over, in order, every record not yet marked applied. Call once, before any append.
  // With `history`, it starts at the first record of the ring's current lap instead, the
  // applied ones included (replaying them again is harmless: the last record of a key wins),
  // for a store that lost writes it had been given, such as a damaged write-ahead log.
  Replay replay(const std::function<void(const JournalRecord&)>& apply, bool history = false);

  // After replay, before any append: the next record is numbered after `seq` at least (the
  // store's file may hold records of a journal since started again).
  void continue_after(std::uint64_t seq) { next_seq_ = std::max(next_seq_, seq + 1); }

  // Game thread. False when the record does not fit in the free part of the ring now; the
  // caller then waits for the worker (or writes the store itself).
  bool append(JournalOp op, std::string_view key, std::int64_t int_value, std::string_view text);
  // Largest record the ring takes at all (half of it, so a wrap always leaves room).
  bool fits_ever(std::string_view key, std::string_view text) const;

  // Worker thread: records from `from` (a position returned by an earlier call, or
  // applied_position()) up to what the game thread has published. Returns the new position.
  std::uint64_t read(std::uint64_t from, const std::function<void(const JournalRecord&)>& apply) const;
  // Worker thread, after the records up to `position` are committed in SQLite: the header says
  // so (for the next replay) and the game thread may write over them.
  void mark_applied(std::uint64_t position, std::uint64_t last_seq);

  std::uint64_t published_position() const { return head_.load(std::memory_order_acquire); }
  std::uint64_t applied_position() const { return tail_.load(std::memory_order_acquire); }
  const std::filesystem::path& path() const { return path_; }
  int fd() const { return fd_; }
  // The number of the last record marked applied (in the file's header).
  std::uint64_t applied_seq() const;

 private:
  struct Header;
  PrefJournal(std::filesystem::path path, int fd, unsigned char* map, std::uint64_t capacity);
  Header& header() const;
  unsigned char* ring() const;
  // Walks records from `from` while each is the expected next one; damage is reported once.
  // Records numbered up to `applied_through` are checked and walked over but not handed on.
  std::uint64_t walk(std::uint64_t from, std::uint64_t end, std::uint64_t& next_seq,
                     const std::function<void(const JournalRecord&)>& apply,
                     std::optional<std::string>* damage, std::uint64_t applied_through) const;

  std::filesystem::path path_;
  int fd_ = -1;
  unsigned char* map_ = nullptr;
  std::uint64_t capacity_ = 0;
  std::uint64_t next_seq_ = 1;             // game thread
  std::atomic<std::uint64_t> head_{0};     // logical position after the last published record
  std::atomic<std::uint64_t> tail_{0};     // logical position after the last applied record
};

}  // namespace hb
