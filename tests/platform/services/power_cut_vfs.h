// A file layer for SQLite, in the tests only, that remembers what the disk would hold if the
// power failed now. It sits over the default layer (every call goes through to the real file)
// and keeps, per file, the bytes as of the last sync and the writes and truncations since. At
// a chosen operation it takes a power cut: each file's image is its synced bytes plus a random
// choice of the later writes (the disk may have taken them in any order, so any subset may
// have arrived; where two cover the same bytes the later wins), some torn at a sector, and a
// chosen extra file (the store's memory-mapped journal) is imaged at the same moment. The test
// then writes the images over the files and opens them as the next start would.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace hb::test {

class PowerCutVfs {
 public:
  // Registers as SQLite's default layer until destroyed; the real layer is the default again after.
  explicit PowerCutVfs(std::uint32_t seed);
  ~PowerCutVfs();
  PowerCutVfs(const PowerCutVfs&) = delete;
  PowerCutVfs& operator=(const PowerCutVfs&) = delete;

  // The cut comes at the given write, truncation or sync (1 = the first). 0: never.
  void cut_at(std::uint64_t operation) { cut_at_.store(operation); }
  // `image` returns a file's bytes as the disk would hold them at the moment of the cut.
  void image_also(std::filesystem::path path, std::function<std::string(std::mt19937&)> image);
  std::uint64_t operations() const { return operations_.load(); }
  bool cut_taken() const { return cut_taken_.load(); }
  // What the cut left on disk, by path (absent: the file never reached the disk).
  std::map<std::string, std::string> images() const;
  // Each file's synced bytes at the moment of the cut: what survives any cut there.
  std::map<std::string, std::string> synced_at_cut() const;
  std::uint64_t syncs() const { return syncs_.load(); }

  // The file layer's own hooks (called by SQLite through the struct below).
  struct File;
  int open(const char* name, File* file, int flags, int* out_flags);
  void note_write(const std::string& path, std::int64_t offset, const void* data, int size);
  void note_truncate(const std::string& path, std::int64_t size);
  void note_sync(const std::string& path);
  // Removing a file is taken as done at once (SQLite syncs the folder where it matters).
  void note_delete(const std::string& path);
  sqlite3_vfs* real() const { return real_; }

 private:
  struct Change {
    bool truncate = false;
    std::int64_t offset = 0;  // or the new size
    std::string bytes;
  };
  struct Shadow {
    std::string synced;
    std::vector<Change> pending;
  };
  void count_operation();  // takes the cut when its turn comes; mutex_ held by the caller
  std::string image_of(const Shadow& shadow);

  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  mutable std::mutex mutex_;
  std::map<std::string, Shadow> shadows_;
  std::vector<std::pair<std::filesystem::path, std::function<std::string(std::mt19937&)>>> extras_;
  std::map<std::string, std::string> images_;
  std::map<std::string, std::string> synced_at_cut_;
  std::mt19937 random_;
  std::atomic<std::uint64_t> cut_at_{0};
  std::atomic<std::uint64_t> operations_{0};
  std::atomic<std::uint64_t> syncs_{0};
  std::atomic<bool> cut_taken_{false};
};

// Applies one change to a byte image.
void apply_change(std::string& image, bool truncate, std::int64_t offset, const std::string& bytes);

}  // namespace hb::test
