// The three stored-moment encodings: exact text both ways, known values worked out by hand,
// and texts that cannot be read back (which callers treat as never set).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "state/moments.h"

namespace hb {
namespace {

LocalMoment local(CalendarFields fields, int offset_minutes) {
  return *LocalMoment::from_local(fields, offset_minutes);
}

// ---- round-trip ISO text -------------------------------------------------------------------

TEST(RoundTripMoment, WritesTheExactText) {
  EXPECT_EQ(moments::write_round_trip(local({2026, 12, 18, 2, 17, 9, 1'234'567}, 300)),
            "2026-12-18T02:17:09.1234567+05:00");
  EXPECT_EQ(moments::write_round_trip(local({2026, 7, 1, 23, 0, 5, 0}, -570)),
            "2026-07-01T23:00:05.0000000-09:30");
}

TEST(RoundTripMoment, ReadsTheInstantAndKeepsItsOffset) {
  std::optional<LocalMoment> read = moments::read_round_trip("2026-12-18T02:17:09.1234567+05:00");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->offset_minutes, 300);
  // 2026-12-17 21:17:09.1234567 UTC: 739966 days and 76629.1234567 s.
  EXPECT_EQ(read->utc_ticks, 639'331'390'291'234'567);
}

TEST(RoundTripMoment, WritingWhatWasReadGivesTheSameText) {
  for (const char* text : {"2026-12-18T02:17:09.1234567+05:00", "0001-01-01T00:00:00.0000000+00:00",
                           "9999-12-31T23:59:59.9999999-12:00", "2024-02-29T12:00:00.0000001+14:00",
                           "2026-03-29T02:30:00.5000000+01:00"}) {
    std::optional<LocalMoment> read = moments::read_round_trip(text);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(moments::write_round_trip(*read), text);
  }
}

TEST(RoundTripMoment, ZuluIsReadAsUtc) {
  std::optional<LocalMoment> read = moments::read_round_trip("2026-12-18T02:17:09.0000000Z");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->offset_minutes, 0);
  EXPECT_EQ(moments::write_round_trip(*read), "2026-12-18T02:17:09.0000000+00:00");
}

TEST(RoundTripMoment, UnreadableTextIsNeverSet) {
  for (const char* text : {
           "", "garbage", "2026-12-18T02:17:09+05:00", "2026-12-18T02:17:09.123456+05:00",
           "2026-12-18T02:17:09.12345678+05:00", "2026-12-18 02:17:09.1234567+05:00",
           "2026-12-18t02:17:09.1234567+05:00", "2026-12-18T02:17:09.1234567",
           "2026-12-18T02:17:09.1234567+0500", "2026-12-18T02:17:09.1234567+5:00",
           "2026-12-18T02:17:09.1234567+15:00", "2026-12-18T02:17:09.1234567+05:60",
           "2026-12-18T02:17:09.1234567+05:00 ", "2026-13-18T02:17:09.1234567+05:00",
           "2026-02-29T02:17:09.1234567+05:00", "0000-12-18T02:17:09.1234567+05:00",
           "2026-12-18T24:17:09.1234567+05:00", "10000-01-01T00:00:00.0000000+00:00",
           "9999-12-31T23:59:59.9999999+00:01x", "12/18/2026 2:17:09 AM"}) {
    EXPECT_FALSE(moments::read_round_trip(text).has_value()) << text;
  }
}

TEST(RoundTripMoment, OffsetsFollowTheClocksOneRange) {
  for (const auto& [offset, readable] : std::vector<std::pair<std::string, bool>>{
           {"-12:00", true}, {"+14:00", true}, {"-12:01", false}, {"-13:00", false},
           {"-14:00", false}, {"+14:01", false}}) {
    EXPECT_EQ(moments::read_round_trip("2026-12-18T02:17:09.0000000" + offset).has_value(), readable) << offset;
  }
}

// ---- packed 64-bit text --------------------------------------------------------------------

// 2026-12-18 02:17:09 UTC by hand: 2025 whole years are 2025 * 365 + 491 leap days = 739616
// days; January to November 2026 add 334 and the 17 days before the 18th, 739967 in all.
// Ticks: 739967 * 864'000'000'000 + 8229 s * 10^7 = 639'331'570'290'000'000. Setting bit 63
// (the local kind) makes the signed value 639331570290000000 - 2^63.
constexpr std::string_view kPackedDec18 = "-8584040466564775808";

TEST(PackedMoment, KnownValueByHand) {
  const LocalMoment moment = local({2026, 12, 18, 2, 17, 9, 0}, 0);
  EXPECT_EQ(moment.utc_ticks, 639'331'570'290'000'000);
  EXPECT_EQ(moments::write_packed(moment), kPackedDec18);
  // Only the instant is stored: the same instant seen from +05:00 packs the same.
  EXPECT_EQ(moments::write_packed(moment.with_offset(300)), kPackedDec18);
}

TEST(PackedMoment, ReadingUsesTheDevicesCurrentOffset) {
  std::optional<LocalMoment> read = moments::read_packed(kPackedDec18, 120);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->utc_ticks, 639'331'570'290'000'000);
  EXPECT_EQ(read->offset_minutes, 120);
  EXPECT_EQ(read->local_fields(), (CalendarFields{2026, 12, 18, 4, 17, 9, 0}));
}

TEST(PackedMoment, WritingWhatWasReadGivesTheSameText) {
  const std::string last = moments::write_packed(local({9999, 12, 31, 23, 59, 59, 9'999'999}, 0));
  struct Case {
    std::string text;
    int offset;
    bool readable;  // whether the local reading at that offset falls inside years 1..9999
  };
  const Case cases[] = {
      {std::string(kPackedDec18), 0, true},
      {std::string(kPackedDec18), -480, true},
      {"-8584040466563541241", 300, true},   // the same day with .1234567 s
      {"-9223372036854775808", 0, true},     // 0001-01-01 00:00 UTC: only the kind bit
      {"-9223372036854775808", 60, true},
      {"-9223372036854775808", -60, false},  // 23:00 the day before year 1
      {last, 0, true},
      {last, 300, false},
      // 01:00 on day one at +05:00 is 4 hours before the calendar starts in UTC: the ticks
      // are stored wrapped to the top of the 62-bit range.
      {"-4611686162427387904", 300, true},
      {"-4611686162427387904", 240, true},
      {"-4611686162427387904", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.offset));
    std::optional<LocalMoment> read = moments::read_packed(c.text, c.offset);
    ASSERT_EQ(read.has_value(), c.readable);
    if (read) {
      EXPECT_EQ(moments::write_packed(*read), c.text);
    }
  }
  EXPECT_EQ(moments::write_packed(local({1, 1, 1, 1, 0, 0, 0}, 300)), "-4611686162427387904");
  EXPECT_EQ(moments::read_packed("-4611686162427387904", 300)->local_fields(),
            (CalendarFields{1, 1, 1, 1, 0, 0, 0}));
}

TEST(PackedMoment, UnreadableTextIsNeverSet) {
  const std::string after_the_calendar =
      std::to_string(static_cast<std::int64_t>((std::uint64_t{1} << 63) | (kMaxTicks + 1)));
  for (const std::string& text : {
           std::string(), std::string("garbage"), std::string("-"), std::string("+1"),
           std::string(" -8584040466564775808"), std::string("-8584040466564775808 "),
           std::string("-8584040466564775808x"), std::string("-99999999999999999999"),
           std::string("639331570290000000"),   // no kind: not what the game writes
           std::string("5251017588717387904"),  // UTC kind
           std::string("-3972354448137387904"), // both kind bits
           after_the_calendar, std::string("12/18/2026 2:17:09 AM")}) {
    EXPECT_FALSE(moments::read_packed(text, 0).has_value()) << "'" << text << "'";
  }
}

// ---- culture text --------------------------------------------------------------------------

TEST(CultureMoment, WritesTheLocalReadingInTheCulture) {
  const LocalMoment moment = local({2026, 12, 18, 2, 17, 9, 1'234'567}, 300);
  EXPECT_EQ(moments::write_culture(moment, Culture::from_name("de-DE")), "18.12.2026 02:17:09");
  EXPECT_EQ(moments::write_culture(moment, Culture::from_name("en-US")), "12/18/2026 2:17:09 AM");
}

TEST(CultureMoment, ReadsAsLocalTimeAtTheCurrentOffset) {
  const Culture culture = Culture::from_name("en-US");
  std::optional<LocalMoment> read = moments::read_culture("12/18/2026 2:17:09 AM", culture, -300);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->offset_minutes, -300);
  EXPECT_EQ(read->local_fields(), (CalendarFields{2026, 12, 18, 2, 17, 9, 0}));
  EXPECT_EQ(moments::write_culture(*read, culture), "12/18/2026 2:17:09 AM");
}

TEST(CultureMoment, UnreadableTextIsNeverSet) {
  const Culture de = Culture::from_name("de-DE");
  for (const char* text : {"", "never", "12/18/2026 2:17:09 AM", "2026-12-18T02:17:09.1234567+05:00",
                           "-8584040466564775808", "31.04.2026 10:00:00"}) {
    EXPECT_FALSE(moments::read_culture(text, de, 0).has_value()) << text;
  }
}

}  // namespace
}  // namespace hb
