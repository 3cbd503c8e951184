// The device's culture as far as dates go: the general date-time pattern (short date and long
// time) that local moments are written in and read back with. May touch: the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/clock.h"

namespace hb {

class Culture {
 public:
  // Known names ("en-US", "de_DE", "ja-jp") take their own pattern; any other the invariant one.
  static Culture from_name(std::string_view name);
  // A POSIX locale such as "de_DE.UTF-8" or "fr_FR@euro"; "C", "POSIX" and "" mean en-US.
  static Culture from_locale(std::string_view locale);
  // The first set of LC_ALL, LC_TIME and LANG, read as from_locale.
  static Culture from_environment();
  static Culture invariant();

  std::string_view name() const { return name_; }        // "" for the invariant culture
  std::string_view pattern() const { return pattern_; }  // e.g. "M/d/yyyy h:mm:ss tt"

  // Seconds are the finest part the pattern keeps; the fraction is dropped.
  std::string format(const CalendarFields& fields) const;
  // Strict to the pattern: every literal in place, "yyyy" four digits, double letters two
  // digits, single letters one or two; the calendar date and the time must exist.
  std::optional<CalendarFields> parse(std::string_view text) const;

 private:
  Culture(std::string_view name, std::string_view pattern) : name_(name), pattern_(pattern) {}

  std::string_view name_;
  std::string_view pattern_;
};

}  // namespace hb
