// Calendar arithmetic on ticks, the system clock, the settable clock, readable ISO text.
#include "platform/services/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace hb {
namespace {

// Turns calendar fields into a count of 100 ns ticks and back, and reads and writes ISO text on
// top of that. Parsing walks the text with one shared position: small readers move it forward, and
// range checks wait until the fields become ticks. A moment holds UTC ticks plus an offset, and
// its limits are tested on the local reading. The settable clock takes new moments through that
// same test, and its advances clamp to the same local limits.
constexpr std::int64_t kDaysTo1970 = kUnixEpochTicks / kTicksPerDay;

std::optional<std::int64_t> day_number(int year, int month, int day) {
  // Checked before the casts below, since a negative int would turn into a huge unsigned and the
  // chrono types hold only small values.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year{year},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  // Catches days the month does not have, such as 30 February or 29 February 2025.
  if (!date.ok()) {
    return std::nullopt;
  }
  // Days since 0001-01-01, which is day 0. For 1970-01-01 chrono counts 0, so the result is
  // 719162.
  return std::chrono::sys_days{date}.time_since_epoch().count() + kDaysTo1970;
}

// Reads between min_count and max_count decimal digits.
std::optional<int> read_digits(std::string_view text, size_t& pos, int min_count, int max_count,
                               int* count = nullptr) {
  int value = 0;
  int read = 0;
  // Stops at max_count even if more digits follow; those stay in the text for the next reader.
  // Callers ask for at most seven digits, so value cannot overflow an int.
  while (read < max_count && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++read;
  }
  if (read < min_count) {
    return std::nullopt;
  }
  if (count) {
    *count = read;
  }
  return value;
}

// Moves pos only on a match, so callers can try one character after another at the same place.
bool accept(std::string_view text, size_t& pos, char c) {
  if (pos < text.size() && text[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

// "Z", "+05:00", "+0500" or "+05"; returns minutes east of UTC.
std::optional<int> read_offset(std::string_view text, size_t& pos) {
  if (accept(text, pos, 'Z')) {
    return 0;
  }
  int sign = 0;
  if (accept(text, pos, '+')) {
    sign = 1;
  } else if (accept(text, pos, '-')) {
    sign = -1;
  } else {
    return std::nullopt;
  }
  std::optional<int> hours = read_digits(text, pos, 2, 2);
  if (!hours) {
    return std::nullopt;
  }
  int minutes = 0;
  if (pos < text.size()) {
    // The colon is optional, so the result is ignored. Once any text follows the hours, two minute
    // digits must be there: "+05:" is refused.
    accept(text, pos, ':');
    std::optional<int> read = read_digits(text, pos, 2, 2);
    if (!read || *read > 59) {
      return std::nullopt;
    }
    minutes = *read;
  }
  // The sign covers hours and minutes together: "-03:30" gives -(3 * 60 + 30) = -210.
  const int total = sign * (*hours * 60 + minutes);
  if (!valid_offset_minutes(total)) {
    return std::nullopt;
  }
  return total;
}

// "HH:MM[:SS[.f...]]" into fields; true when it read a whole time.
bool read_time(std::string_view text, size_t& pos, CalendarFields& fields) {
  std::optional<int> hour = read_digits(text, pos, 2, 2);
  if (!hour || !accept(text, pos, ':')) {
    return false;
  }
  std::optional<int> minute = read_digits(text, pos, 2, 2);
  if (!minute) {
    return false;
  }
  // Hour, minute and second are stored without a range check; ticks_from_fields refuses values
  // such as 25:00 later.
  fields.hour = *hour;
  fields.minute = *minute;
  // Without a second colon the time ends here, and the seconds and fraction keep their zero
  // defaults.
  if (!accept(text, pos, ':')) {
    return true;
  }
  std::optional<int> second = read_digits(text, pos, 2, 2);
  if (!second) {
    return false;
  }
  fields.second = *second;
  if (accept(text, pos, '.')) {
    int count = 0;
    std::optional<int> fraction = read_digits(text, pos, 1, 7, &count);
    if (!fraction) {
      return false;
    }
    // Scales the digits read up to ticks: ".5" reads 5 with count 1, and six multiplications by
    // ten give 5000000. An eighth digit is left unread, and parse_iso_moment then fails on it as
    // an offset.
    for (fields.fraction = *fraction; count < 7; ++count) {
      fields.fraction *= 10;
    }
  }
  return true;
}

}  // namespace

bool valid_fields(const CalendarFields& fields) { return ticks_from_fields(fields).has_value(); }

std::optional<std::int64_t> ticks_from_fields(const CalendarFields& f) {
  std::optional<std::int64_t> day = day_number(f.year, f.month, f.day);
  if (!day || f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 ||
      f.second > 59 || f.fraction < 0 || f.fraction >= kTicksPerSecond) {
    return std::nullopt;
  }
  const std::int64_t seconds = f.hour * 3600 + f.minute * 60 + f.second;
  return *day * kTicksPerDay + seconds * kTicksPerSecond + f.fraction;
}

CalendarFields fields_from_ticks(std::int64_t ticks) {
  const std::int64_t day = ticks / kTicksPerDay;
  // What is left of the day is peeled from the smallest unit up: the fraction first, then whole
  // seconds split into second, minute and hour. The remainders are right only for ticks that are
  // not negative.
  std::int64_t rest = ticks % kTicksPerDay;
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{day - kDaysTo1970}}};
  CalendarFields fields;
  fields.year = static_cast<int>(date.year());
  fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
  fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.fraction = static_cast<int>(rest % kTicksPerSecond);
  rest /= kTicksPerSecond;
  fields.second = static_cast<int>(rest % 60);
  fields.minute = static_cast<int>(rest / 60 % 60);
  fields.hour = static_cast<int>(rest / 3600);
  return fields;
}

bool LocalMoment::valid() const {
  // Bounds utc_ticks before local_ticks() adds the offset, so that sum cannot overflow. One day of
  // slack is enough because offsets reach 14 hours at most.
  if (!valid_offset_minutes(offset_minutes) || utc_ticks < -kTicksPerDay || utc_ticks > kMaxTicks + kTicksPerDay) {
    return false;
  }
  const std::int64_t local = local_ticks();
  return local >= 0 && local <= kMaxTicks;
}

CalendarFields LocalMoment::local_fields() const { return fields_from_ticks(local_ticks()); }

std::optional<LocalMoment> LocalMoment::from_local(const CalendarFields& fields,
                                                   int offset_minutes) {
  std::optional<std::int64_t> local = ticks_from_fields(fields);
  if (!local) {
    return std::nullopt;
  }
  // Local time is UTC plus the offset, so the offset is taken off here: 02:17 at +05:00 becomes
  // 21:17 UTC on the day before.
  LocalMoment moment{*local - offset_minutes * kTicksPerMinute, offset_minutes};
  if (!moment.valid()) {
    return std::nullopt;
  }
  return moment;
}

std::string to_iso_text(const LocalMoment& moment) {
  const CalendarFields f = moment.local_fields();
  // The sign is printed on its own, so an offset of -30 comes out as "-00:30"; dividing the signed
  // value would lose the minus in the hours.
  const int offset = std::abs(moment.offset_minutes);
  char text[96];  // room for any int the compiler can imagine, not just valid fields
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%c%02d:%02d", f.year,
                f.month, f.day, f.hour, f.minute, f.second, f.fraction,
                moment.offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::optional<LocalMoment> parse_iso_moment(std::string_view text, int default_offset_minutes) {
  size_t pos = 0;
  CalendarFields fields;
  std::optional<int> year = read_digits(text, pos, 4, 4);
  if (!year || !accept(text, pos, '-')) return std::nullopt;
  std::optional<int> month = read_digits(text, pos, 2, 2);
  if (!month || !accept(text, pos, '-')) return std::nullopt;
  std::optional<int> day = read_digits(text, pos, 2, 2);
  if (!day) return std::nullopt;
  fields.year = *year;
  fields.month = *month;
  fields.day = *day;
  // A separator commits the text to a time: "2026-12-18T" fails, while a bare date means midnight.
  if ((accept(text, pos, 'T') || accept(text, pos, ' ')) && !read_time(text, pos, fields)) {
    return std::nullopt;
  }
  int offset = default_offset_minutes;
  if (pos < text.size()) {
    std::optional<int> read = read_offset(text, pos);
    // Anything after the offset refuses the whole text.
    if (!read || pos != text.size()) {
      return std::nullopt;
    }
    offset = *read;
  }
  return LocalMoment::from_local(fields, offset);
}

LocalMoment SystemClock::now() const {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
  const auto now = std::chrono::system_clock::now();
  const std::int64_t since_1970 = std::chrono::duration_cast<Ticks>(now.time_since_epoch()).count();
  // The offset is looked up for the same reading as the ticks, so the two match even around a
  // daylight saving change.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {kUnixEpochTicks + since_1970, static_cast<int>(local.tm_gmtoff / 60)};
}

// Dereferenced without a check because these constant fields always make a valid moment.
FixedClock::FixedClock()
    : now_(*LocalMoment::from_local(CalendarFields{2026, 1, 1, 9, 0, 0, 0}, 0)) {}

// Delegates first so that now_ already holds the default when set() refuses start.
FixedClock::FixedClock(LocalMoment start) : FixedClock() { set(start); }

bool FixedClock::set(LocalMoment moment) {
  if (!moment.valid()) {
    return false;
  }
  now_ = moment;
  return true;
}

bool FixedClock::set_iso(std::string_view text) {
  std::optional<LocalMoment> moment = parse_iso_moment(text, now_.offset_minutes);
  return moment && set(*moment);
}

bool FixedClock::set_offset_minutes(int minutes) { return set(now_.with_offset(minutes)); }

void FixedClock::advance_seconds(double seconds) {
  // NaN would pass through the clamp, and llround has no defined result for it.
  if (std::isnan(seconds)) {
    return;
  }
  constexpr double kLimit = static_cast<double>(kMaxTicks);
  // Clamped while still a double, so infinities and huge values fit the integer. Half a second
  // gives 5000000 ticks.
  advance_ticks(static_cast<std::int64_t>(
      std::llround(std::clamp(seconds * static_cast<double>(kTicksPerSecond), -kLimit, kLimit))));
}

void FixedClock::advance_ticks(std::int64_t ticks) {
  const std::int64_t offset = now_.offset_minutes * kTicksPerMinute;
  // Limiting the step to one calendar length keeps the sum on the next line within 64 bits.
  const std::int64_t step = std::clamp(ticks, -kMaxTicks, kMaxTicks);
  // The clamp works on the local reading, because that is what valid() limits; taking the offset
  // off afterwards gives UTC again.
  const std::int64_t local = std::clamp(now_.local_ticks() + step, std::int64_t{0}, kMaxTicks);
  now_.utc_ticks = local - offset;
}


}  // namespace hb
