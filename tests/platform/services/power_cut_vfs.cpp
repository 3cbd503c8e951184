// The power-cut file layer: every call goes through to the default layer's file; writes,
// truncations and syncs are also noted in the shadow of their file. A sync is not passed on
// (the shadow decides what is durable, and the tests need not wait for the disk).
#include "tests/platform/services/power_cut_vfs.h"

#include <algorithm>
#include <fstream>
#include <new>

namespace hb::test {
namespace {

constexpr std::int64_t kSector = 512;

PowerCutVfs& owner_of(sqlite3_vfs* vfs) { return *static_cast<PowerCutVfs*>(vfs->pAppData); }

// Opening at the end makes tellg() the file's size; a file that cannot be opened comes back as an
// empty string.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string bytes(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace

// SQLite allocates it with 8-byte alignment; the real file follows it, as 8-aligned.
struct PowerCutVfs::File {
  // Must stay the first member: SQLite holds just a sqlite3_file pointer, and as_file casts that
  // same address back to a File.
  sqlite3_file base;
  PowerCutVfs* owner;
  std::string* path;  // null for files nobody keeps (temporary ones)
  sqlite3_file* real;
};

// The real file begins at the byte after this struct, so a size that is no multiple of 8 would
// misalign it.
static_assert(sizeof(PowerCutVfs::File) % 8 == 0);

namespace {

using File = PowerCutVfs::File;
File& as_file(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
const sqlite3_io_methods& real_methods(sqlite3_file* f) { return *as_file(f).real->pMethods; }

// SQLite frees a File's memory as raw bytes and runs no destructor, so the path that open
// allocated has to be deleted here.
int file_close(sqlite3_file* f) {
  File& file = as_file(f);
  const int rc = real_methods(f).xClose(file.real);
  delete file.path;
  file.path = nullptr;
  return rc;
}
int file_read(sqlite3_file* f, void* out, int size, sqlite3_int64 offset) {
  return real_methods(f).xRead(as_file(f).real, out, size, offset);
}
int file_write(sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
  File& file = as_file(f);
  // Noted before the real write, because the cut may fall on this very call: extra files are then
  // imaged as they stood before it. After a cut the real files go on changing, but the images
  // already taken do not.
  if (file.path) file.owner->note_write(*file.path, offset, data, size);
  return real_methods(f).xWrite(file.real, data, size, offset);
}
int file_truncate(sqlite3_file* f, sqlite3_int64 size) {
  File& file = as_file(f);
  if (file.path) file.owner->note_truncate(*file.path, size);
  return real_methods(f).xTruncate(file.real, size);
}
int file_sync(sqlite3_file* f, int) {
  File& file = as_file(f);
  if (file.path) file.owner->note_sync(*file.path);
  return SQLITE_OK;
}
int file_size(sqlite3_file* f, sqlite3_int64* size) { return real_methods(f).xFileSize(as_file(f).real, size); }
int file_lock(sqlite3_file* f, int level) { return real_methods(f).xLock(as_file(f).real, level); }
int file_unlock(sqlite3_file* f, int level) { return real_methods(f).xUnlock(as_file(f).real, level); }
int file_reserved(sqlite3_file* f, int* out) { return real_methods(f).xCheckReservedLock(as_file(f).real, out); }
int file_control(sqlite3_file* f, int op, void* arg) { return real_methods(f).xFileControl(as_file(f).real, op, arg); }
int file_sector(sqlite3_file* f) { return real_methods(f).xSectorSize(as_file(f).real); }
int file_device(sqlite3_file* f) { return real_methods(f).xDeviceCharacteristics(as_file(f).real); }
int file_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return real_methods(f).xShmMap(as_file(f).real, region, size, extend, out);
}
int file_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  return real_methods(f).xShmLock(as_file(f).real, offset, n, flags);
}
void file_shm_barrier(sqlite3_file* f) { real_methods(f).xShmBarrier(as_file(f).real); }
int file_shm_unmap(sqlite3_file* f, int remove) { return real_methods(f).xShmUnmap(as_file(f).real, remove); }
// No memory-mapped reads: SQLite then reads every page through file_read.
int file_fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int file_unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The entries follow the field order of SQLite's struct. The leading 3 is the interface version:
// from 2 SQLite may call the shared-memory methods, which the write-ahead log uses, and from 3 the
// fetch pair, so none of these may be left null.
const sqlite3_io_methods kMethods = {
    3,          file_close,    file_read,       file_write,       file_truncate,  file_sync,
    file_size,  file_lock,     file_unlock,     file_reserved,    file_control,   file_sector,
    file_device, file_shm_map, file_shm_lock,   file_shm_barrier, file_shm_unmap, file_fetch,
    file_unfetch,
};

int vfs_open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  return owner_of(vfs).open(name, &as_file(f), flags, out_flags);
}
int vfs_delete(sqlite3_vfs* vfs, const char* name, int sync_dir) {
  owner_of(vfs).note_delete(name);
  sqlite3_vfs* real = owner_of(vfs).real();
  // The real layer gets its own struct, not the registered copy, whose pAppData now points at the
  // PowerCutVfs.
  return real->xDelete(real, name, sync_dir);
}
int vfs_access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  sqlite3_vfs* real = owner_of(vfs).real();
  return real->xAccess(real, name, flags, out);
}

}  // namespace

// A write past the end fills the gap with zeros: 512 bytes at 8192 on a 4096-byte image give 8704
// bytes, with zeros from 4096 to 8191. image_of meets this when it drops an earlier write that had
// extended the file.
void apply_change(std::string& image, bool truncate, std::int64_t offset, const std::string& bytes) {
  if (truncate) {
    image.resize(static_cast<std::size_t>(offset));
    return;
  }
  const auto at = static_cast<std::size_t>(offset);
  if (image.size() < at + bytes.size()) image.resize(at + bytes.size(), '\0');
  std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}

// Starts from a copy of the default layer, so calls not replaced here keep their behaviour.
// Registering as the default lets a store that names no layer pass through this one, so build it
// before opening the store and close the store before destroying it: open files point back here
// through owner.
PowerCutVfs::PowerCutVfs(std::uint32_t seed) : random_(seed) {
  real_ = sqlite3_vfs_find(nullptr);
  vfs_ = *real_;
  vfs_.pNext = nullptr;
  vfs_.zName = "powercut";
  // SQLite allocates this many bytes per file: the File, then room for the real layer's own struct
  // directly behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
  vfs_.pAppData = this;
  vfs_.xOpen = vfs_open;
  vfs_.xDelete = vfs_delete;
  vfs_.xAccess = vfs_access;
  sqlite3_vfs_register(&vfs_, 1);
}

PowerCutVfs::~PowerCutVfs() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
}

int PowerCutVfs::open(const char* name, File* file, int flags, int* out_flags) {
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
  // file is open.
  file->base.pMethods = nullptr;
  file->owner = this;
  file->path = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = real_->xOpen(real_, name, file->real, flags, out_flags);
  if (rc != SQLITE_OK) return rc;
  if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL))) {
    // The shadow is keyed by name and outlives the handle, so writes still pending when a file is
    // closed remain pending after it is reopened.
    file->path = new std::string(name);
    std::lock_guard lock(mutex_);
    // A file already there when first seen is taken as it stands: synced.
    if (!shadows_.contains(name)) shadows_[name].synced = file_bytes(name);
  }
  file->base.pMethods = &kMethods;
  return SQLITE_OK;
}

// The callback runs inside count_operation with mutex_ held, so it must not call back into a
// method that takes the lock, such as images().
void PowerCutVfs::image_also(std::filesystem::path path, std::function<std::string(std::mt19937&)> image) {
  std::lock_guard lock(mutex_);
  extras_.emplace_back(std::move(path), std::move(image));
}

void PowerCutVfs::count_operation() {
  // Counting from 1 means a cut_at of 0 never matches. The match is exact, so a number already
  // passed when cut_at is called takes no cut.
  const std::uint64_t n = operations_.fetch_add(1) + 1;
  if (cut_taken_.load() || n != cut_at_.load()) return;
  // The power fails before this operation: it and everything after it never happened.
  for (const auto& [path, shadow] : shadows_) {
    images_[path] = image_of(shadow);
    synced_at_cut_[path] = shadow.synced;
  }
  for (const auto& [path, image] : extras_) images_[path.string()] = image(random_);
  // Set last, once the images are complete; the writer polls this flag without taking the lock.
  cut_taken_.store(true);
}

// Draws from random_ for each pending change, going through them in the order written, so a later
// write lands over an earlier one.
std::string PowerCutVfs::image_of(const Shadow& shadow) {
  // Any of the writes since the sync may have reached the disk, in any order, so any subset
  // may be there; a write across sectors may have been cut between them.
  std::string image = shadow.synced;
  std::bernoulli_distribution arrived(0.5);
  std::bernoulli_distribution torn(0.25);
  for (const Change& change : shadow.pending) {
    if (!arrived(random_)) continue;
    // Truncations and writes of at most one sector's length arrive whole, even where a short write
    // straddles a boundary.
    if (change.truncate || static_cast<std::int64_t>(change.bytes.size()) <= kSector || !torn(random_)) {
      apply_change(image, change.truncate, change.offset, change.bytes);
      continue;
    }
    for (std::int64_t at = 0; at < static_cast<std::int64_t>(change.bytes.size());) {
      // Sectors are counted from the start of the file, not of the write. For 1000 bytes at offset
      // 4120 the first piece ends at 9 * 512 - 4120 = 488 and the second at 1000, and each piece
      // is then drawn separately.
      const std::int64_t sector_end = ((change.offset + at) / kSector + 1) * kSector - change.offset;
      const std::int64_t end = std::min<std::int64_t>(sector_end, static_cast<std::int64_t>(change.bytes.size()));
      if (arrived(random_)) {
        apply_change(image, false, change.offset + at,
                     change.bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at)));
      }
      at = end;
    }
  }
  return image;
}

// Counts before recording, so a write on which the cut falls is in no image: with cut_at(5), the
// images draw on the first four operations.
void PowerCutVfs::note_write(const std::string& path, std::int64_t offset, const void* data, int size) {
  std::lock_guard lock(mutex_);
  count_operation();
  shadows_[path].pending.push_back({false, offset, std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))});
}

void PowerCutVfs::note_truncate(const std::string& path, std::int64_t size) {
  std::lock_guard lock(mutex_);
  count_operation();
  shadows_[path].pending.push_back({true, size, {}});
}

// Not counted as an operation, so no cut lands on a delete. With its shadow gone, the file is
// absent from the images of a later cut unless it is opened again.
void PowerCutVfs::note_delete(const std::string& path) {
  std::lock_guard lock(mutex_);
  shadows_.erase(path);
}

void PowerCutVfs::note_sync(const std::string& path) {
  std::lock_guard lock(mutex_);
  // A cut on this sync comes before the pending changes are folded in, so they may still be lost
  // and are not yet promised as synced.
  count_operation();
  Shadow& shadow = shadows_[path];
  // Applied in the order written, so overlapping writes and truncations end up as in the real
  // file.
  for (const Change& change : shadow.pending) apply_change(shadow.synced, change.truncate, change.offset, change.bytes);
  shadow.pending.clear();
  syncs_.fetch_add(1);
}

// Returns a copy made under the lock; it is empty until the cut has been taken.
std::map<std::string, std::string> PowerCutVfs::images() const {
  std::lock_guard lock(mutex_);
  return images_;
}

std::map<std::string, std::string> PowerCutVfs::synced_at_cut() const {
  std::lock_guard lock(mutex_);
  return synced_at_cut_;
}

}  // namespace hb::test
