// Where the player's files live: the preference store and the log. Resolved once at start-up
// from the command line or the environment. May touch: the file system, the environment.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace hb {

struct DataDir {
  std::filesystem::path path;  // empty when error is set
  std::string error;           // what went wrong and with which folder; empty on success
  // The folder is there but cannot be written (a read-only disk, folder or permission): the
  // game still starts, on a store in memory, and says that progress will not be saved.
  bool read_only = false;

  bool ok() const { return error.empty(); }
};

// The folder named by override_path when given, else $XDG_DATA_HOME/housebreak, else
// ~/.local/share/housebreak; created (with its parents) if missing and checked to be writable
// (an existing folder that is not is returned as read_only, not as an error).
DataDir resolve_data_dir(const std::optional<std::filesystem::path>& override_path = std::nullopt);

// The same with the environment passed in, so tests need not change the process's.
// A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
DataDir resolve_data_dir(const std::optional<std::filesystem::path>& override_path,
                         std::string_view xdg_data_home, std::string_view home);

}  // namespace hb
