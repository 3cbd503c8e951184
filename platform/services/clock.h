// The local date and time the game reads: daily rewards, energy refills, the moment the game
// quit. Gameplay reads the wall clock only through a Clock, so tests and the scenario runner
// can set it and move it with the frames. May touch: the system clock and time zone only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>


namespace hb {

// Ticks are 100 ns since 0001-01-01 00:00:00, the unit the stored moments use.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
inline constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 23:59:59.9999999
inline constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;  // 1970-01-01
// The UTC offsets of the world's zones run from -12:00 (Baker Island) to +14:00 (Line
// Islands). Every reader of an offset (ISO text, the stored round-trip form, a clock being set)
// asks valid_offset_minutes, so there is one range and nothing outside it reaches a moment.
inline constexpr int kMinOffsetMinutes = -12 * 60;
inline constexpr int kMaxOffsetMinutes = 14 * 60;
constexpr bool valid_offset_minutes(int minutes) {
  return minutes >= kMinOffsetMinutes && minutes <= kMaxOffsetMinutes;
}

// A wall-clock reading broken into its calendar parts (no zone of its own).
struct CalendarFields {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int fraction = 0;  // ticks within the second, 0..9'999'999

  bool operator==(const CalendarFields&) const = default;
};

bool valid_fields(const CalendarFields& fields);
std::optional<std::int64_t> ticks_from_fields(const CalendarFields& fields);
CalendarFields fields_from_ticks(std::int64_t ticks);  // ticks in 0..kMaxTicks

// One instant and the UTC offset in force where it was read.
struct LocalMoment {
  std::int64_t utc_ticks = 0;
  int offset_minutes = 0;

  std::int64_t local_ticks() const { return utc_ticks + offset_minutes * kTicksPerMinute; }
  // The offset is a real one and the local reading falls within years 1..9999.
  bool valid() const;
  CalendarFields local_fields() const;  // requires valid()
  LocalMoment with_offset(int minutes) const { return {utc_ticks, minutes}; }

  static std::optional<LocalMoment> from_local(const CalendarFields& fields, int offset_minutes);

  bool operator==(const LocalMoment&) const = default;
};

// "2026-12-18T02:17:09.1234567+05:00" (always seven fractional digits, always an offset).
std::string to_iso_text(const LocalMoment& moment);

// A readable ISO 8601 date and time for setting a clock by hand: "2026-12-18", "2026-12-18T02:17",
// "2026-12-18 02:17:09.5Z", "2026-12-18T02:17:09+05:30". Without an offset the reading is taken
// as local time at default_offset_minutes.
std::optional<LocalMoment> parse_iso_moment(std::string_view text, int default_offset_minutes);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalMoment now() const = 0;
};

// Real time and the machine's UTC offset at this moment (it follows daylight saving).
class SystemClock final : public Clock {
 public:
  LocalMoment now() const override;
};

// A clock that moves only when told: tests and the scenario runner.
class FixedClock final : public Clock {
 public:
  FixedClock();  // 2026-01-01T09:00:00+00:00, far enough from either end of the calendar
  explicit FixedClock(LocalMoment start);  // an invalid start leaves the default

  LocalMoment now() const override { return now_; }

  bool set(LocalMoment moment);           // false (clock unchanged) for an invalid moment
  bool set_iso(std::string_view text);    // parse_iso_moment with the clock's current offset
  bool set_offset_minutes(int minutes);   // the same instant seen from another zone
  // Moves by whole ticks (rounded); stops at the ends of the calendar rather than wrap.
  void advance_seconds(double seconds);
  void advance_ticks(std::int64_t ticks);

 private:
  LocalMoment now_;
};

}  // namespace hb
