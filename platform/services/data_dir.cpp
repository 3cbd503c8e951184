// Data folder resolution. Errors are returned as text: start-up decides how to tell the player.
#include "platform/services/data_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace hb {
namespace fs = std::filesystem;

namespace {

// An unset variable and one set to nothing both come back as an empty view, so callers need a
// single test. The view points into the environment itself and holds no copy.
std::string_view env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

DataDir failure(const fs::path& path, std::string_view why) {
  return {{}, "cannot use data folder \"" + path.string() + "\": " + std::string(why)};
}

// A missing path passes the first test and is created; an existing folder passes too, since
// create_directories reports no error for it.
DataDir prepare(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_directory(status)) {
    return failure(path, "it exists and is not a folder");
  }
  fs::create_directories(path, ec);
  if (ec) {
    return failure(path, ec.message());
  }
  // Adding files to a folder takes both write and search permission, so both are asked for
  // together.
  if (::access(path.c_str(), W_OK | X_OK) != 0) {
    // Saved at once, because the second access call may overwrite errno.
    const int why = errno;
    if ((why == EACCES || why == EROFS || why == EPERM) && ::access(path.c_str(), R_OK | X_OK) == 0) {
      return {path, {}, true};
    }
    return failure(path, std::error_code(why, std::generic_category()).message());
  }
  return {path, {}, false};
}

}  // namespace

DataDir resolve_data_dir(const std::optional<fs::path>& override_path) {
  return resolve_data_dir(override_path, env("XDG_DATA_HOME"), env("HOME"));
}

DataDir resolve_data_dir(const std::optional<fs::path>& override_path,
                         std::string_view xdg_data_home, std::string_view home) {
  // An explicit path is final: if it fails, the error is returned and the environment is not
  // tried.
  if (override_path) {
    if (override_path->empty()) {
      return {{}, "the data folder given is empty"};
    }
    return prepare(*override_path);
  }
  if (!xdg_data_home.empty() && fs::path(xdg_data_home).is_absolute()) {
    return prepare(fs::path(xdg_data_home) / "housebreak");
  }
  if (!home.empty()) {
    return prepare(fs::path(home) / ".local" / "share" / "housebreak");
  }
  return {{}, "cannot find a data folder: neither XDG_DATA_HOME nor HOME is set; "
              "pass one on the command line"};
}

}  // namespace hb
