// The write journal's file layout: a 4 KiB header page, then the ring. Positions are logical
// (they only grow); a position's place in the ring is position % capacity.
#include "platform/backend/sqlite/pref_journal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hb {
namespace {

constexpr std::uint64_t kFileMagic = 0x314C4E524A424823ull;  // "#HBJRNL1"
constexpr std::uint32_t kRecordMagic = 0x4A524248u;         // "HBRJ"
constexpr std::uint64_t kHeaderBytes = 4096;

struct RecordHead {
  std::uint32_t magic;
  std::uint32_t length;  // head, key and text, padded to 8
  std::uint64_t seq;
  std::uint32_t op;
  std::uint32_t key_length;
  std::int64_t int_value;
  std::uint32_t text_length;
  std::uint32_t unused;
  std::uint64_t checksum;  // over the head (magic and checksum as 0), key and text
};
static_assert(sizeof(RecordHead) == 48);

std::uint64_t fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::uint64_t checksum(RecordHead head, const unsigned char* payload, std::size_t payload_size) {
  head.magic = 0;
  head.checksum = 0;
  return fnv1a(fnv1a(0xcbf29ce484222325ull, &head, sizeof head), payload, payload_size);
}

std::uint64_t padded(std::uint64_t n) { return (n + 7) & ~std::uint64_t{7}; }

std::string errno_text() { return std::strerror(errno); }

// A record's magic word (and the header's words) are read and written as atomics, so the
// worker never sees one before what it seals. std::atomic_ref where the standard library has it (the browser
// build's has not; it has one thread anyway).
template <class Word>
Word load_acquire(Word& word) {
#if defined(__cpp_lib_atomic_ref)
  return std::atomic_ref<Word>(word).load(std::memory_order_acquire);
#else
  return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
#endif
}

template <class Word>
void store_release(Word& word, Word value) {
#if defined(__cpp_lib_atomic_ref)
  std::atomic_ref<Word>(word).store(value, std::memory_order_release);
#else
  __atomic_store_n(&word, value, __ATOMIC_RELEASE);
#endif
}

}  // namespace

struct PrefJournal::Header {
  std::uint64_t magic;
  std::uint64_t capacity;
  std::uint64_t applied_position;
  std::uint64_t applied_seq;
};

std::unique_ptr<PrefJournal> PrefJournal::open(const std::filesystem::path& path, std::string& error,
                                               std::uint64_t capacity) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path.string() + ": " + errno_text();
    return nullptr;
  }
  const std::uint64_t size = kHeaderBytes + capacity;
  struct stat st{};
  const bool fresh = ::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) != size;
  if (fresh && ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
    error = "cannot size " + path.string() + ": " + errno_text();
    ::close(fd);
    return nullptr;
  }
  void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    error = "cannot map " + path.string() + ": " + errno_text();
    ::close(fd);
    return nullptr;
  }
  std::unique_ptr<PrefJournal> journal(new PrefJournal(path, fd, static_cast<unsigned char*>(map), capacity));
  Header& h = journal->header();
  if (fresh || h.magic != kFileMagic || h.capacity != capacity) {
    // Writing every byte now gives each page its disk blocks: no set later waits for one.
    std::memset(map, 0, size);
    h.magic = kFileMagic;
    h.capacity = capacity;
    h.applied_position = 0;
    h.applied_seq = 0;
    if (::fsync(fd) != 0) {
      error = "cannot write " + path.string() + ": " + errno_text();
      return nullptr;
    }
  }
  return journal;
}

std::optional<std::string> PrefJournal::foreign(const std::filesystem::path& path, std::uint64_t capacity) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return std::nullopt;
  if (status.type() != std::filesystem::file_type::regular) return "it is not a regular file";
  const std::uint64_t size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;  // open() will say why
  Header h{};
  const bool read_whole = ::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
  ::close(fd);
  if (read_whole && h.magic == 0 && h.capacity == 0 && size == kHeaderBytes + capacity) {
    return std::nullopt;  // made, never written: a kill while it was being set up
  }
  if (!read_whole || h.magic != kFileMagic) return "its header is not a write journal's";
  if (h.capacity != capacity || size != kHeaderBytes + capacity) {
    return "it holds a ring of " + std::to_string(h.capacity) + " bytes in " + std::to_string(size) +
           " bytes, not one of " + std::to_string(capacity);
  }
  return std::nullopt;
}

PrefJournal::PrefJournal(std::filesystem::path path, int fd, unsigned char* map, std::uint64_t capacity)
    : path_(std::move(path)), fd_(fd), map_(map), capacity_(capacity) {}

PrefJournal::~PrefJournal() {
  ::munmap(map_, kHeaderBytes + capacity_);
  ::close(fd_);
}

std::uint64_t PrefJournal::applied_seq() const { return header().applied_seq; }

PrefJournal::Header& PrefJournal::header() const { return *reinterpret_cast<Header*>(map_); }
unsigned char* PrefJournal::ring() const { return map_ + kHeaderBytes; }

std::uint64_t PrefJournal::walk(std::uint64_t from, std::uint64_t end, std::uint64_t& next_seq,
                                const std::function<void(const JournalRecord&)>& apply,
                                std::optional<std::string>* damage, std::uint64_t applied_through) const {
  std::uint64_t pos = from;
  while (pos < end) {
    const std::uint64_t offset = pos % capacity_;
    const std::uint64_t room = capacity_ - offset;
    if (room < sizeof(RecordHead)) {
      pos += room;
      continue;
    }
    RecordHead head;
    std::memcpy(&head, ring() + offset, sizeof head);
    if (load_acquire(reinterpret_cast<RecordHead*>(ring() + offset)->magic) != kRecordMagic ||
        head.seq != next_seq) {
      break;  // the end of what was written (a record cut short has no magic yet)
    }
    const std::uint64_t payload = std::uint64_t{head.key_length} + head.text_length;
    const bool wrap = head.op == static_cast<std::uint32_t>(JournalOp::wrap);
    const bool shaped = wrap ? head.length == room && payload == 0
                             : head.op >= 1 && head.op <= 4 && head.length <= room &&
                                   head.length == padded(sizeof head + payload);
    if (!shaped || checksum(head, ring() + offset + sizeof head, payload) != head.checksum) {
      if (damage) {
        *damage = "record " + std::to_string(head.seq) + " at byte " + std::to_string(kHeaderBytes + offset) +
                  " is damaged";
      }
      break;
    }
    if (wrap) {
      pos += room;
      continue;
    }
    const char* text = reinterpret_cast<const char*>(ring() + offset + sizeof head);
    if (head.seq > applied_through) apply(JournalRecord{head.seq, static_cast<JournalOp>(head.op), std::string_view(text, head.key_length),
                        head.int_value, std::string_view(text + head.key_length, head.text_length)});
    ++next_seq;
    pos += head.length;
  }
  return pos;
}

PrefJournal::Replay PrefJournal::replay(const std::function<void(const JournalRecord&)>& apply, bool history) {
  Replay result;
  const Header& h = header();
  std::uint64_t next_seq = h.applied_seq + 1;
  std::uint64_t start = h.applied_position;
  if (history && h.applied_position % capacity_ != 0) {
    // The lap starts at place 0 of the ring; its first record carries the lap's first number.
    RecordHead first;
    std::memcpy(&first, ring(), sizeof first);
    if (first.magic == kRecordMagic && first.seq <= h.applied_seq) {
      start = h.applied_position - h.applied_position % capacity_;
      next_seq = first.seq;
    }
  }
  std::uint64_t applied_through = 0;
  if (!history) {
    // A run killed inside mark_applied leaves the new number beside the old position: the
    // records from there up to that number are in SQLite already and are walked over, not
    // applied again, so the ones after them are still found.
    // (Too near the ring's end for a record, the next one is at its beginning, as in walk.)
    const std::uint64_t room = capacity_ - start % capacity_;
    const std::uint64_t probe = room < sizeof(RecordHead) ? 0 : start % capacity_;
    RecordHead at_start;
    std::memcpy(&at_start, ring() + probe, sizeof at_start);
    if (at_start.magic == kRecordMagic && at_start.seq >= 1 && at_start.seq <= h.applied_seq) {
      next_seq = at_start.seq;
      applied_through = h.applied_seq;
    }
  }
  const std::uint64_t first_seq = std::max(next_seq, applied_through + 1);
  const std::uint64_t end = walk(start, start + capacity_, next_seq, apply, &result.damage, applied_through);
  result.records = next_seq > first_seq ? next_seq - first_seq : 0;
  next_seq_ = next_seq;
  head_.store(end, std::memory_order_release);
  tail_.store(std::max(start, h.applied_position), std::memory_order_release);
  return result;
}

bool PrefJournal::fits_ever(std::string_view key, std::string_view text) const {
  return padded(sizeof(RecordHead) + key.size() + text.size()) <= capacity_ / 2;
}

bool PrefJournal::append(JournalOp op, std::string_view key, std::int64_t int_value, std::string_view text) {
  const std::uint64_t length = padded(sizeof(RecordHead) + key.size() + text.size());
  const std::uint64_t head_pos = head_.load(std::memory_order_relaxed);
  const std::uint64_t offset = head_pos % capacity_;
  const std::uint64_t room = capacity_ - offset;
  const std::uint64_t skip = length <= room ? 0 : room;
  const std::uint64_t end = head_pos + skip + length;
  if (!fits_ever(key, text) || end - tail_.load(std::memory_order_acquire) > capacity_) return false;

  const auto publish = [this](std::uint64_t at, RecordHead head, std::string_view k, std::string_view t) {
    unsigned char* place = ring() + at % capacity_;
    if (!k.empty()) std::memcpy(place + sizeof head, k.data(), k.size());
    if (!t.empty()) std::memcpy(place + sizeof head + k.size(), t.data(), t.size());
    head.magic = 0;
    head.checksum = checksum(head, place + sizeof head, k.size() + t.size());
    std::memcpy(place, &head, sizeof head);
    // The magic goes last: until it is there, replay takes nothing at this place.
    store_release(reinterpret_cast<RecordHead*>(place)->magic, kRecordMagic);
  };
  if (skip >= sizeof(RecordHead)) {
    publish(head_pos, RecordHead{0, static_cast<std::uint32_t>(room), next_seq_, static_cast<std::uint32_t>(JournalOp::wrap), 0, 0, 0, 0, 0}, {}, {});
  }
  publish(head_pos + skip,
          RecordHead{0, static_cast<std::uint32_t>(length), next_seq_, static_cast<std::uint32_t>(op),
                     static_cast<std::uint32_t>(key.size()), int_value, static_cast<std::uint32_t>(text.size()), 0, 0},
          key, text);
  ++next_seq_;
  head_.store(end, std::memory_order_release);
  return true;
}

std::uint64_t PrefJournal::read(std::uint64_t from, const std::function<void(const JournalRecord&)>& apply) const {
  const std::uint64_t end = head_.load(std::memory_order_acquire);
  if (from >= end) return from;
  // The worker's expected sequence is that of the first record at `from`, read from it.
  const std::uint64_t offset = from % capacity_;
  std::uint64_t pos = from;
  if (capacity_ - offset < sizeof(RecordHead)) pos += capacity_ - offset;
  RecordHead head;
  std::memcpy(&head, ring() + pos % capacity_, sizeof head);
  std::uint64_t next_seq = head.seq;
  return walk(from, end, next_seq, apply, nullptr, 0);
}

void PrefJournal::mark_applied(std::uint64_t position, std::uint64_t last_seq) {
  Header& h = header();
  // The number first, then the position, in this order whatever the compiler would prefer:
  // a kill between the two leaves a header replay can read (see replay).
  store_release(h.applied_seq, last_seq);
  store_release(h.applied_position, position);
  tail_.store(position, std::memory_order_release);
}

}  // namespace hb
