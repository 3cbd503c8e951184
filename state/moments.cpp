// Stored-moment encodings. The packed form follows the platform's binary date layout: the two
// top bits are the kind (local = 2, so bit 63), the low 62 bits the UTC ticks, where a moment
// just before year 1 in UTC (a local time early on 0001-01-01 east of Greenwich) wraps to the
// top of the 62-bit range.
#include "state/moments.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace hb::moments {
namespace {

// Turns a local moment into text and back in three forms. Culture and round-trip text are read
// into calendar fields first and then joined with an offset; packed text holds the UTC ticks
// directly and skips the calendar step. Each reader gives up at the first part that fails to
// parse, so no half-read moment comes back.
constexpr std::uint64_t kKindLocal = std::uint64_t{1} << 63;
constexpr std::uint64_t kKindMask = std::uint64_t{3} << 62;
constexpr std::uint64_t kTicksMask = ~kKindMask;
// One past kTicksMask, so adding it to a small negative tick count moves that into the 62-bit
// range: -1 becomes 2^62 - 1.
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;

// On failure value may hold a partial number, so callers use it only after a true result.
bool fixed_digits(std::string_view text, size_t pos, size_t count, int& value) {
  if (pos + count > text.size()) {
    return false;
  }
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return false;
    }
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// Layout: yyyy-MM-ddTHH:mm:ss.fffffff at fixed columns, then the offset.
std::optional<CalendarFields> round_trip_fields(std::string_view text) {
  static constexpr std::string_view kShape = "0000-00-00T00:00:00.0000000";
  if (text.size() < kShape.size()) {
    return std::nullopt;
  }
  // Only the separators are compared here; a 0 in the shape marks a column that fixed_digits
  // checks below. Text past the shape is left for the offset.
  for (size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] != '0' && text[i] != kShape[i]) {
      return std::nullopt;
    }
  }
  CalendarFields f;
  if (fixed_digits(text, 0, 4, f.year) && fixed_digits(text, 5, 2, f.month) &&
      fixed_digits(text, 8, 2, f.day) && fixed_digits(text, 11, 2, f.hour) &&
      fixed_digits(text, 14, 2, f.minute) && fixed_digits(text, 17, 2, f.second) &&
      fixed_digits(text, 20, 7, f.fraction)) {
    return f;
  }
  return std::nullopt;
}

std::optional<int> round_trip_offset(std::string_view text) {
  if (text == "Z") {
    return 0;
  }
  int hours = 0;
  int minutes = 0;
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':' ||
      !fixed_digits(text, 1, 2, hours) || !fixed_digits(text, 4, 2, minutes) || minutes > 59) {
    return std::nullopt;
  }
  // The sign covers hours and minutes together: -05:30 gives -330, not -270.
  const int total = (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
  if (!valid_offset_minutes(total)) {
    return std::nullopt;
  }
  return total;
}

}  // namespace

std::string write_culture(const LocalMoment& moment, const Culture& culture) {
  return culture.format(moment.local_fields());
}

std::optional<LocalMoment> read_culture(std::string_view text, const Culture& culture,
                                        int current_offset_minutes) {
  std::optional<CalendarFields> fields = culture.parse(text);
  if (!fields) {
    return std::nullopt;
  }
  return LocalMoment::from_local(*fields, current_offset_minutes);
}

std::string write_round_trip(const LocalMoment& moment) { return to_iso_text(moment); }

std::optional<LocalMoment> read_round_trip(std::string_view text) {
  // The length of kShape in round_trip_fields, which has already refused shorter text, so substr
  // cannot throw. Text of exactly 27 characters leaves an empty offset, which is refused.
  constexpr size_t kOffsetAt = 27;
  std::optional<CalendarFields> fields = round_trip_fields(text);
  if (!fields) {
    return std::nullopt;
  }
  std::optional<int> offset = round_trip_offset(text.substr(kOffsetAt));
  if (!offset) {
    return std::nullopt;
  }
  return LocalMoment::from_local(*fields, *offset);
}

std::string write_packed(const LocalMoment& moment) {
  std::int64_t ticks = moment.utc_ticks;
  if (ticks < 0) {
    ticks += kTicksCeiling;
  }
  const std::uint64_t packed = (static_cast<std::uint64_t>(ticks) & kTicksMask) | kKindLocal;
  // Bit 63 makes the signed value negative, so the text starts with a minus sign.
  return std::to_string(static_cast<std::int64_t>(packed));
}

std::optional<LocalMoment> read_packed(std::string_view text, int current_offset_minutes) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  const auto packed = static_cast<std::uint64_t>(value);
  if ((packed & kKindMask) != kKindLocal) {
    return std::nullopt;  // the game writes local moments only; anything else is not ours
  }
  auto ticks = static_cast<std::int64_t>(packed & kTicksMask);
  // The last day's worth of the range stands for negative ticks, which undoes the wrap in
  // write_packed: 2^62 - 1 reads as -1.
  if (ticks > kTicksCeiling - kTicksPerDay) {
    ticks -= kTicksCeiling;
  }
  LocalMoment moment{ticks, current_offset_minutes};
  if (!moment.valid()) {
    return std::nullopt;
  }
  return moment;
}

}  // namespace hb::moments
