// The desktop's analytics backend: every design event becomes one line of an append-only
// text file, events.log in the data folder, so a play session can be audited afterwards
// without any network. A line is "<UTC time>\t<name>", the name escaped (\\, \t, \n, \r) so
// that no name can split or join lines. May touch: the file system, the clock, the log.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/analytics.h"
#include "platform/services/clock.h"

namespace hb {

inline constexpr std::string_view kEventLogFileName = "events.log";

struct EventRecord {
  std::string time;  // as written: ISO 8601 in UTC
  std::string name;  // unescaped, exactly as the game sent it

  bool operator==(const EventRecord&) const = default;
};

class EventLogAnalytics final : public Analytics {
 public:
  // Appends to folder/events.log; each line is stamped by clock, or by the system clock when
  // none is given (the clock must outlive this service).
  explicit EventLogAnalytics(const std::filesystem::path& folder, const Clock* clock = nullptr);
  ~EventLogAnalytics() override;
  EventLogAnalytics(const EventLogAnalytics&) = delete;
  EventLogAnalytics& operator=(const EventLogAnalytics&) = delete;

  void initialise() override;
  void design_event(std::string_view name) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  bool ensure_open();
  void close();
  bool write_all(std::string_view bytes);
  void warn_once(const std::string& message);

  std::filesystem::path path_;
  const Clock* clock_;
  SystemClock system_clock_;
  int fd_ = -1;
  bool warned_ = false;
};

std::string escape_event_name(std::string_view name);
// Null when the text holds an unknown escape or ends in a lone backslash.
std::optional<std::string> unescape_event_name(std::string_view text);
// "2026-01-01T09:00:00.000Z": UTC, so lines from different time zones sort as written.
std::string event_time_text(const LocalMoment& moment);

// Every well-formed line in file order. A damaged line is skipped and named in *error
// ("<file>:<line>: <what is wrong>", one per line); a missing or unreadable file gives no
// records and says so. *error is empty when everything read.
std::vector<EventRecord> read_event_log(const std::filesystem::path& path, std::string* error);

// "<time>  <name>" per record; names are printed escaped so each event stays on one line.
void print_events(std::ostream& out, const std::vector<EventRecord>& records);

}  // namespace hb
