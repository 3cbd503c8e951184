// Command-line words and value checks.
#include "app/cli.h"
#include "platform/core/parse_number.h"

#include <charconv>
#include <cmath>

namespace hb::app {

// Splits a command line into option names and values and turns the values into checked types,
// throwing UsageError with a one-line message for input it refuses. A caller loops until done(),
// takes a word with next(), then asks value() or no_value() about that same word, because the part
// after '=' is dropped at the following next(). The parse functions and existing_folder keep no
// state and take the option name just for their messages. The reader holds views, so the argument
// strings must outlive it.
std::string quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

ArgReader::ArgReader(std::span<const std::string_view> args, std::string command)
    : args_(args), command_(std::move(command)) {}

// Call it only while done() is false, since the index is not checked here. "--dt=0.02" returns
// "--dt" and holds "0.02"; "--dt=" holds an empty value, which still counts as given.
std::string_view ArgReader::next() {
  inline_value_.reset();
  std::string_view word = args_[next_++];
  if (word.starts_with("--")) {
    const std::size_t eq = word.find('=');
    if (eq != std::string_view::npos) {
      inline_value_ = word.substr(eq + 1);
      word = word.substr(0, eq);
    }
  }
  return word;
}

std::string_view ArgReader::value(std::string_view option) {
  if (inline_value_) {
    const std::string_view v = *inline_value_;
    inline_value_.reset();
    return v;
  }
  // "--dt --seed 3" is a forgotten value, not a frame time of "--seed"; "-1" is a value.
  if (done() || args_[next_].starts_with("--")) {
    throw UsageError(std::string(option) + " needs a value");
  }
  // Moving past the value keeps the caller's loop from reading it as the next option.
  return args_[next_++];
}

void ArgReader::no_value(std::string_view option) const {
  if (inline_value_) {
    throw UsageError(std::string(option) + " takes no value, found " + quote(*inline_value_));
  }
}

void ArgReader::once(std::string_view option) {
  // emplace reports false when the name is already in the set. next() has cut off any '=' part, so
  // "--dt 1" and "--dt=1" count as the same option.
  if (!seen_.emplace(option).second) throw UsageError(std::string(option) + " given twice; give it once");
}

void ArgReader::unknown(std::string_view word) const {
  if (is_option(word)) {
    throw UsageError("unknown option " + quote(word) + " for " + command_ + " (see " + command_ + " --help)");
  }
  throw UsageError("unexpected word " + quote(word) + " for " + command_ + " (see " + command_ + " --help)");
}

double parse_frame_time(std::string_view option, std::string_view text) {
  double v = 0;
  const auto [end, ec] = parse_double(text.data(), text.data() + text.size(), v);
  // The end check refuses trailing text such as "0.02s". NaN has to be stopped here, because both
  // comparisons of the range check below are false for it.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v)) {
    throw UsageError(std::string(option) + " " + quote(text) + ": not a number of seconds");
  }
  // Below a ten-thousandth of a second a day-long wait would take billions of frames.
  if (v < 1e-4 || v > 1) {
    throw UsageError(std::string(option) + " " + quote(text) + ": a frame lasts from 0.0001 to 1 second");
  }
  return v;
}

std::uint64_t parse_seed(std::string_view option, std::string_view text) {
  std::uint64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // 18446744073709551616, one past the largest 64-bit value, gets this message; "-1" and "12x" get
  // the next one.
  if (ec == std::errc::result_out_of_range) {
    throw UsageError(std::string(option) + " " + quote(text) + ": too large for a 64-bit seed");
  }
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw UsageError(std::string(option) + " " + quote(text) + ": not a whole number 0 or more");
  }
  return v;
}

std::filesystem::path existing_folder(std::string_view option, std::string_view text) {
  if (text.empty()) throw UsageError(std::string(option) + " needs a value, found an empty one");
  const std::filesystem::path folder(text);
  std::error_code ec;
  // With an error_code a failed lookup comes back as a status instead of a filesystem_error, which
  // run() would not turn into a usage message.
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (!std::filesystem::exists(status)) throw UsageError(std::string(option) + " " + quote(text) + ": no such folder");
  if (!std::filesystem::is_directory(status)) {
    throw UsageError(std::string(option) + " " + quote(text) + ": not a folder");
  }
  return folder;
}

LocalMoment parse_moment(std::string_view option, std::string_view text) {
  if (std::optional<LocalMoment> moment = parse_iso_moment(text, 0)) return *moment;
  throw UsageError(std::string(option) + " " + quote(text) +
                   ": not a date and time (ISO 8601, e.g. 2026-01-01T09:00:00+00:00)");
}

}  // namespace hb::app
