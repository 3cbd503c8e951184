// The event log file. Each event is one write() on a descriptor opened with O_APPEND, so a
// line reaches the kernel whole the moment it is sent; a crash can cost at most the line being
// written, and a torn line left by one is fenced off before the next append.
#include "platform/backend/headless/event_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/core/log.h"

namespace hb {
namespace fs = std::filesystem;

namespace {

// Closes a line a crash cut short. Two raw tabs can never end a written line (tabs in names
// are escaped), so the fragment stays recognisable as torn instead of passing for an event
// with a shortened name.
constexpr std::string_view kTornFence = "\t\t\n";

std::string errno_text() { return std::strerror(errno); }

// The reason a line cannot be read, or empty when it read into *record.
std::string parse_line(std::string_view line, EventRecord* record) {
  if (line.ends_with(kTornFence.substr(0, 2))) return "cut short when the game stopped while writing it";
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return "no tab between the time and the name";
  const std::string_view time = line.substr(0, tab);
  const std::string_view name = line.substr(tab + 1);
  if (!parse_iso_moment(time, 0)) return "\"" + std::string(time) + "\" is not an ISO 8601 time";
  if (name.find_first_of("\t\r") != std::string_view::npos) {
    return "the name holds a raw tab or carriage return (the writer escapes both)";
  }
  std::optional<std::string> unescaped = unescape_event_name(name);
  if (!unescaped) return "the name holds a broken escape (only \\\\, \\t, \\n and \\r are written)";
  record->time = std::string(time);
  record->name = std::move(*unescaped);
  return {};
}

void add_error(std::string* error, const std::string& message) {
  if (!error) return;
  if (!error->empty()) *error += '\n';
  *error += message;
}

}  // namespace

std::string escape_event_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> unescape_event_name(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

std::string event_time_text(const LocalMoment& moment) {
  const CalendarFields f = fields_from_ticks(moment.utc_ticks);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", f.year, f.month, f.day,
                f.hour, f.minute, f.second, f.fraction / 10'000);
  return text;
}

// ---------------------------------------------------------------- writer

EventLogAnalytics::EventLogAnalytics(const fs::path& folder, const Clock* clock)
    : path_(folder / kEventLogFileName), clock_(clock ? clock : &system_clock_) {}

EventLogAnalytics::~EventLogAnalytics() { close(); }

void EventLogAnalytics::initialise() { ensure_open(); }

void EventLogAnalytics::design_event(std::string_view name) {
  if (!ensure_open()) return;
  std::string line = event_time_text(clock_->now());
  line += '\t';
  line += escape_event_name(name);
  line += '\n';
  if (!write_all(line)) {
    warn_once("cannot append to the event log \"" + path_.string() + "\": " + errno_text() +
              "; design events are not recorded");
    close();  // the next event reopens, and fences off whatever part of this line landed
  }
}

bool EventLogAnalytics::ensure_open() {
  if (fd_ >= 0) return true;
  fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    warn_once("cannot open the event log \"" + path_.string() + "\": " + errno_text() +
              "; design events are not recorded");
    return false;
  }
  struct stat info {};
  char last = '\n';
  if (::fstat(fd_, &info) == 0 && info.st_size > 0 && ::pread(fd_, &last, 1, info.st_size - 1) == 1 &&
      last != '\n' && !write_all(kTornFence)) {
    close();
    return false;
  }
  return true;
}

bool EventLogAnalytics::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void EventLogAnalytics::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void EventLogAnalytics::warn_once(const std::string& message) {
  if (warned_) return;
  warned_ = true;
  log::warning(message);
}

// ---------------------------------------------------------------- reader

std::vector<EventRecord> read_event_log(const fs::path& path, std::string* error) {
  if (error) error->clear();
  std::vector<EventRecord> records;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    add_error(error, path.string() + ": no event log yet (no design event has been sent)");
    return records;
  }
  // A folder opens as a stream that reads nothing, which would pass for an empty log.
  if (fs::is_directory(path, ec)) {
    add_error(error, path.string() + ": a folder stands where the event log should be");
    return records;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    add_error(error, path.string() + ": cannot open the event log: " + errno_text());
    return records;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::size_t start = 0;
  for (int line_number = 1; start < text.size(); ++line_number) {
    const std::size_t end = text.find('\n', start);
    const std::string where = path.string() + ":" + std::to_string(line_number) + ": ";
    if (end == std::string::npos) {
      add_error(error, where + "the last line has no end (the game stopped while writing it)");
      break;
    }
    EventRecord record;
    const std::string problem = parse_line(std::string_view(text).substr(start, end - start), &record);
    if (problem.empty()) {
      records.push_back(std::move(record));
    } else {
      add_error(error, where + problem);
    }
    start = end + 1;
  }
  return records;
}

void print_events(std::ostream& out, const std::vector<EventRecord>& records) {
  for (const EventRecord& record : records) out << record.time << "  " << escape_event_name(record.name) << '\n';
}

}  // namespace hb
