// Makes a file or folder read-only for the length of a test, for root too (root ignores
// permission bits, so the immutable flag is set as well where the file system has it), and
// undoes it at the end so the temporary folder can be removed.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hb::test {

class ReadOnlyPath {
 public:
  explicit ReadOnlyPath(std::filesystem::path path) : path_(std::move(path)) {
    struct stat st {};
    ::stat(path_.c_str(), &st);
    mode_ = st.st_mode & 07777;
    ::chmod(path_.c_str(), S_ISDIR(st.st_mode) ? 0555 : 0444);
    if (::geteuid() == 0) immutable_ = set_immutable(true);
  }
  ~ReadOnlyPath() {
    if (immutable_) set_immutable(false);
    ::chmod(path_.c_str(), mode_);
  }
  ReadOnlyPath(const ReadOnlyPath&) = delete;
  ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

  // False where neither the bits nor the flag hold (root on a file system without the flag):
  // the test then has nothing to show and skips.
  bool holds() const { return ::access(path_.c_str(), W_OK) != 0; }

 private:
  bool set_immutable(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }

  std::filesystem::path path_;
  mode_t mode_ = 0;
  bool immutable_ = false;
};

}  // namespace hb::test
