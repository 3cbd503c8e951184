// Calendar arithmetic on ticks, readable ISO text for setting clocks, and the clocks themselves.
#include <chrono>
#include <ctime>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/services/clock.h"

namespace hb {
namespace {

// Checks the conversion between tick counts and calendar fields, the ISO text built on it, and the
// fixed and system clocks that report the result. A tick is 100 nanoseconds counted from
// 0001-01-01, and a LocalMoment pairs UTC ticks with an offset in minutes, so its local time is
// the sum of both. The later tests lean on the earlier ones: text is judged through fields, and
// clocks are judged mostly through text. Tests share no state; each makes its own clock.
TEST(CalendarTicks, KnownMomentsMatchTheirFields) {
  struct Case {
    std::int64_t ticks;
    CalendarFields fields;
  };
  const Case cases[] = {
      {0, {1, 1, 1, 0, 0, 0, 0}},
      {kUnixEpochTicks, {1970, 1, 1, 0, 0, 0, 0}},
      {kMaxTicks, {9999, 12, 31, 23, 59, 59, 9'999'999}},
      // 739967 days from 0001-01-01, then 02:17:09.1234567.
      {639'331'570'291'234'567, {2026, 12, 18, 2, 17, 9, 1'234'567}},
      {630'873'792'000'000'000, {2000, 2, 29, 0, 0, 0, 0}},
  };
  // Both directions run on the same row, so a mistake made alike in both conversions cannot cancel
  // out as it could in a round trip. In the row with the day count, 739967 days give
  // 639'331'488'000'000'000 ticks, and 8229.1234567 seconds add 82'291'234'567.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    EXPECT_EQ(fields_from_ticks(c.ticks), c.fields);
    EXPECT_EQ(ticks_from_fields(c.fields), c.ticks);
  }
}

TEST(CalendarTicks, FieldsRoundTripAcrossTheCalendar) {
  // The constant seed starts the generator in the same state on each run, so a failure can be met
  // again; the failing tick count is printed too.
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> any(0, kMaxTicks);
  for (int i = 0; i < 2000; ++i) {
    const std::int64_t ticks = any(random);
    ASSERT_EQ(ticks_from_fields(fields_from_ticks(ticks)), ticks) << ticks;
  }
}

// Each row breaks one field. 1900 is divisible by 100 but not by 400, so it has no February 29,
// while 2000 in the table of known moments has one. A fraction of 10'000'000 would be a whole
// second, one past the largest allowed value.
TEST(CalendarTicks, ImpossibleFieldsAreRefused) {
  const CalendarFields cases[] = {
      {1900, 2, 29, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0}, {2026, 4, 31, 0, 0, 0, 0},
      {2026, 13, 1, 0, 0, 0, 0}, {2026, 0, 1, 0, 0, 0, 0},  {2026, 1, 0, 0, 0, 0, 0},
      {0, 12, 31, 0, 0, 0, 0},   {10000, 1, 1, 0, 0, 0, 0}, {2026, 1, 1, 24, 0, 0, 0},
      {2026, 1, 1, 0, 60, 0, 0}, {2026, 1, 1, 0, 0, 60, 0}, {2026, 1, 1, 0, 0, 0, 10'000'000},
      {2026, 1, 1, -1, 0, 0, 0},
  };
  for (const CalendarFields& f : cases) {
    EXPECT_FALSE(valid_fields(f)) << f.year << "-" << f.month << "-" << f.day << " " << f.hour
                                  << ":" << f.minute << ":" << f.second << "." << f.fraction;
  }
}

TEST(LocalMomentTest, LocalFieldsApplyTheOffset) {
  const LocalMoment moment = *LocalMoment::from_local({2026, 12, 18, 2, 17, 9, 0}, 5 * 60);
  EXPECT_EQ(moment.offset_minutes, 300);
  // Going from local to UTC subtracts the offset: 02:17 less five hours is 21:17 on the day
  // before.
  EXPECT_EQ(fields_from_ticks(moment.utc_ticks), (CalendarFields{2026, 12, 17, 21, 17, 9, 0}));
  // Only the offset changes here, not the instant: 21:17 UTC less 90 minutes reads 19:47.
  EXPECT_EQ(moment.with_offset(-90).local_fields(), (CalendarFields{2026, 12, 17, 19, 47, 9, 0}));
  EXPECT_FALSE(LocalMoment::from_local({2026, 1, 1, 0, 0, 0, 0}, 15 * 60).has_value());
  EXPECT_FALSE((LocalMoment{kMaxTicks, 60}.valid()));  // local time past year 9999
  EXPECT_TRUE((LocalMoment{-kTicksPerMinute, 60}.valid()));  // 00:59 on day one, east of UTC
}

TEST(IsoText, WritesSevenDigitsAndTheOffset) {
  EXPECT_EQ(to_iso_text(*LocalMoment::from_local({2026, 12, 18, 2, 17, 9, 1'234'567}, 300)),
            "2026-12-18T02:17:09.1234567+05:00");
  // The offset of -210 minutes must be split by magnitude, as 3 hours and 30 minutes behind one
  // minus sign. The fraction 5 is five ticks, so it is padded on the left to seven digits.
  EXPECT_EQ(to_iso_text(*LocalMoment::from_local({1, 1, 1, 0, 0, 0, 5}, -210)),
            "0001-01-01T00:00:00.0000005-03:30");
  EXPECT_EQ(to_iso_text(*LocalMoment::from_local({2026, 6, 1, 12, 0, 0, 0}, 0)),
            "2026-06-01T12:00:00.0000000+00:00");
}

TEST(IsoText, ReadableFormsSetAClock) {
  struct Case {
    const char* text;
    CalendarFields local;
    int offset;
  };
  // A default that is neither zero nor an offset written in the table shows which source was used:
  // text with no offset must give 120, while "Z" must give 0.
  const int kDefault = 120;
  const Case cases[] = {
      {"2026-12-18T02:17:09.1234567+05:00", {2026, 12, 18, 2, 17, 9, 1'234'567}, 300},
      {"2026-12-18", {2026, 12, 18, 0, 0, 0, 0}, kDefault},
      {"2026-12-18T02:17", {2026, 12, 18, 2, 17, 0, 0}, kDefault},
      {"2026-12-18 02:17:09.5Z", {2026, 12, 18, 2, 17, 9, 5'000'000}, 0},
      {"2026-12-18T02:17:09+0530", {2026, 12, 18, 2, 17, 9, 0}, 330},
      {"2026-12-18T02:17:09-08", {2026, 12, 18, 2, 17, 9, 0}, -480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<LocalMoment> moment = parse_iso_moment(c.text, kDefault);
    ASSERT_TRUE(moment.has_value());
    // Comparing local fields shows that the offset in the text labels the written time and does
    // not shift it. The fraction ".5" is half a second, so it reads as 5'000'000 ticks and not as
    // 5.
    EXPECT_EQ(moment->local_fields(), c.local);
    EXPECT_EQ(moment->offset_minutes, c.offset);
  }
}

// A date may stand alone, but once "T" is written, hours and minutes must follow. Eight fraction
// digits, a trailing space, a two-digit year and a one-digit offset minute are refused as well, so
// nothing is rounded, trimmed or guessed.
TEST(IsoText, UnreadableFormsAreRefused) {
  for (const char* text : {"", "yesterday", "2026-12-18T", "2026-12-18T02", "2026-13-01",
                           "2026-02-30", "26-12-18", "2026-12-18T02:17:09+15:00",
                           "2026-12-18T02:17:09.12345678", "2026-12-18T02:17:09 ",
                           "2026-12-18T25:00", "2026-12-18T02:17:09+05:0"}) {
    EXPECT_FALSE(parse_iso_moment(text, 0).has_value()) << text;
  }
}

// One range for every way an offset comes in: the ISO text, a moment made from local fields,
// and a clock moved to another zone.
TEST(UtcOffset, RunsFromMinusTwelveToPlusFourteenEverywhere) {
  struct Case {
    const char* text;
    int minutes;
    bool valid;
  };
  // The range is not symmetric: +14:00 is accepted but -14:00 and even -12:01 are not, so a check
  // on the absolute value would fail here. Each limit is tried exactly and one minute beyond.
  for (const Case& c : {Case{"-12:00", -720, true}, Case{"+14:00", 840, true}, Case{"-11:59", -719, true},
                        Case{"-12:01", -721, false}, Case{"-13:00", -780, false}, Case{"-14:00", -840, false},
                        Case{"+14:01", 841, false}}) {
    EXPECT_EQ(parse_iso_moment(std::string("2026-12-18T02:17:09") + c.text, 0).has_value(), c.valid) << c.text;
    EXPECT_EQ(LocalMoment::from_local({2026, 12, 18, 2, 17, 9, 0}, c.minutes).has_value(), c.valid) << c.text;
    FixedClock clock;
    EXPECT_EQ(clock.set_offset_minutes(c.minutes), c.valid) << c.text;
    // A refused offset must leave the clock as it was, and a new FixedClock starts at offset 0.
    EXPECT_EQ(clock.now().offset_minutes, c.valid ? c.minutes : 0) << c.text;
  }
}

TEST(FixedClockTest, SetFromTextAndAdvancedBySeconds) {
  FixedClock clock;
  EXPECT_EQ(to_iso_text(clock.now()), "2026-01-01T09:00:00.0000000+00:00");
  ASSERT_TRUE(clock.set_iso("2026-12-18T23:59:59+05:00"));
  // The two steps add up to 2 seconds, so 23:59:59 becomes 00:00:01 on the next day. The first
  // step alone must keep its half second, or the sum would come out short.
  clock.advance_seconds(0.5);
  clock.advance_seconds(1.5);
  EXPECT_EQ(to_iso_text(clock.now()), "2026-12-19T00:00:01.0000000+05:00");
  // Text without an offset is local time in the clock's own zone.
  ASSERT_TRUE(clock.set_iso("2027-03-01T08:00:00"));
  EXPECT_EQ(clock.now().offset_minutes, 300);
  EXPECT_FALSE(clock.set_iso("not a date"));
  EXPECT_EQ(to_iso_text(clock.now()), "2027-03-01T08:00:00.0000000+05:00");
}

TEST(FixedClockTest, ChangingZoneKeepsTheInstant) {
  FixedClock clock(*LocalMoment::from_local({2026, 12, 18, 2, 0, 0, 0}, 60));
  const std::int64_t instant = clock.now().utc_ticks;
  ASSERT_TRUE(clock.set_offset_minutes(-300));
  // At offset 60 the local time 02:00 is 01:00 UTC; at -300 the same instant reads 20:00 on the
  // day before.
  EXPECT_EQ(clock.now().utc_ticks, instant);
  EXPECT_EQ(clock.now().local_fields().hour, 20);
  EXPECT_FALSE(clock.set_offset_minutes(24 * 60));
  EXPECT_EQ(clock.now().offset_minutes, -300);
}

TEST(FixedClockTest, StopsAtTheEndsOfTheCalendar) {
  FixedClock clock(*LocalMoment::from_local({9999, 12, 31, 23, 59, 0, 0}, 0));
  // One hour from 23:59 would run past year 9999, so the clock stops on the last tick.
  clock.advance_seconds(3600);
  EXPECT_EQ(clock.now().local_ticks(), kMaxTicks);
  // From kMaxTicks this step would land on -5, so the clock stops at 0.
  clock.advance_ticks(-kMaxTicks - 5);
  EXPECT_EQ(clock.now().local_ticks(), 0);
  // NaN has no integer value, and converting it to one is undefined in C++; the clock must stay
  // valid and keep its reading.
  clock.advance_seconds(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(clock.now().local_ticks(), 0);
  EXPECT_TRUE(clock.now().valid());
}

TEST(SystemClockTest, ReadsTheWallClockAndARealOffset) {
  // std::time reads a coarse clock that can lag the precise one across a second boundary;
  // bracket the reading with the same clock the system clock reads.
  const auto unix_now = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  const std::time_t before = static_cast<std::time_t>(unix_now());
  const LocalMoment now = SystemClock().now();
  const std::time_t after = static_cast<std::time_t>(unix_now());
  ASSERT_TRUE(now.valid());
  // The epoch is subtracted first because ticks count from year 1 and Unix seconds from 1970. The
  // division drops the part of a second, as the cast in unix_now does, so the two compare fairly.
  const std::int64_t unix_seconds = (now.utc_ticks - kUnixEpochTicks) / kTicksPerSecond;
  EXPECT_GE(unix_seconds, before);
  EXPECT_LE(unix_seconds, after);
  std::tm local{};
  localtime_r(&before, &local);
  // tm_gmtoff is in seconds east of UTC, so +05:30 is 19800 and gives 330 minutes. It is asked for
  // the moment just read, since daylight saving can change it through the year.
  EXPECT_EQ(now.offset_minutes, local.tm_gmtoff / 60);
}

}  // namespace
}  // namespace hb
