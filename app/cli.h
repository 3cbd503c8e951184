// The command line's own small reader: options with values ("--dt 0.02" or "--dt=0.02"),
// checked values, and one error type whose text is the single line the user sees before the
// program exits with status 2. May touch: nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/services/clock.h"

namespace hb::app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the command ran and found problems
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

// A wrong command line; what() names the option and the value.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ArgReader {
 public:
  // command names the command for messages ("housebreak sim").
  ArgReader(std::span<const std::string_view> args, std::string command);

  bool done() const { return next_ >= args_.size(); }
  // The next word. If it is an option its name ("--dt") is returned and a value written
  // after '=' is held for value().
  std::string_view next();
  bool is_option(std::string_view word) const { return word.size() > 1 && word[0] == '-'; }
  // The value of the option just read: after '=' or the following word.
  std::string_view value(std::string_view option);
  // An option that takes no value was given one with '='.
  void no_value(std::string_view option) const;
  // An option that holds one setting was given a second time: which one was meant is the
  // user's to say, so it is refused instead of the last one silently winning.
  void once(std::string_view option);

  [[noreturn]] void unknown(std::string_view word) const;

 private:
  std::span<const std::string_view> args_;
  std::string command_;
  std::size_t next_ = 0;
  std::optional<std::string_view> inline_value_;
  std::set<std::string, std::less<>> seen_;
};

// Frame time in seconds, 0.0001 to 1.
double parse_frame_time(std::string_view option, std::string_view text);
// A decimal unsigned 64-bit seed.
std::uint64_t parse_seed(std::string_view option, std::string_view text);
// A readable ISO 8601 moment; without an offset it is taken as UTC, so that a run does not
// depend on the machine's time zone.
LocalMoment parse_moment(std::string_view option, std::string_view text);

// A folder the command reads from: it must exist and be a folder.
std::filesystem::path existing_folder(std::string_view option, std::string_view text);

std::string quote(std::string_view text);

}  // namespace hb::app
