// Culture date text: each pattern written and read back, the strictness of reading, and how a
// culture is chosen from a name or the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/services/culture.h"

namespace hb {
namespace {

// Checks that a Culture writes calendar fields by its own date pattern, reads the same text back
// strictly, and is chosen from a name, a locale string or the environment. The two moments here
// are shared by the format and parse tests: one is before noon with a two-digit month and day, the
// other after noon with single digits, so padding and the 12-hour clock both show. The environment
// tests change variables of the whole process and therefore run in a fixture that puts them back.
const CalendarFields kMorning{2026, 12, 18, 2, 17, 9, 0};
const CalendarFields kAfternoon{2026, 3, 5, 14, 5, 3, 0};

// The en-US rows pin the 12-hour clock: hour 0 is written as 12 AM, 12:30 stays 12:30 PM, and 14
// becomes 2 PM. ja-JP pads month and day but not the hour, so 02:17:09 is written 2:17:09.
TEST(CultureFormat, EachCultureWritesItsPattern) {
  struct Case {
    const char* culture;
    CalendarFields fields;
    const char* text;
  };
  const Case cases[] = {
      {"en-US", kMorning, "12/18/2026 2:17:09 AM"},
      {"en-US", kAfternoon, "3/5/2026 2:05:03 PM"},
      {"en-US", {2026, 1, 1, 0, 0, 0, 0}, "1/1/2026 12:00:00 AM"},
      {"en-US", {2026, 1, 1, 12, 30, 0, 0}, "1/1/2026 12:30:00 PM"},
      {"en-GB", kMorning, "18/12/2026 02:17:09"},
      {"en-GB", kAfternoon, "05/03/2026 14:05:03"},
      {"de-DE", kMorning, "18.12.2026 02:17:09"},
      {"de-DE", kAfternoon, "05.03.2026 14:05:03"},
      {"fr-FR", kMorning, "18/12/2026 02:17:09"},
      {"ja-JP", kMorning, "2026/12/18 2:17:09"},
      {"ja-JP", kAfternoon, "2026/03/05 14:05:03"},
      {"sv-SE", kMorning, "12/18/2026 02:17:09"},  // unknown: invariant
      {"de-DE", {1, 1, 1, 0, 0, 0, 0}, "01.01.0001 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.culture) + " " + c.text);
    const Culture culture = Culture::from_name(c.culture);
    EXPECT_EQ(culture.format(c.fields), c.text);
    // Reading back gives equal fields only because every row has a fraction of 0; the text has no
    // place for one.
    EXPECT_EQ(culture.parse(c.text), c.fields);
  }
}

TEST(CultureFormat, FractionsOfASecondAreDropped) {
  CalendarFields with_fraction = kMorning;
  // This is one tick short of the next second, so rounding would write 02:17:10; the text must
  // keep 02:17:09.
  with_fraction.fraction = 9'999'999;
  EXPECT_EQ(Culture::from_name("de-DE").format(with_fraction), "18.12.2026 02:17:09");
}

TEST(CultureFormat, EveryHourAndEdgeDateRoundTrips) {
  for (const char* name : {"en-US", "en-GB", "de-DE", "fr-FR", "ja-JP", ""}) {
    const Culture culture = Culture::from_name(name);
    // All 24 hours are needed because a 12-hour pattern folds two of them onto each number, and
    // only AM or PM tells them apart on the way back. The dates are a leap day and both ends of
    // the calendar, where a four-digit year needs padding or is at its largest.
    for (int hour = 0; hour < 24; ++hour) {
      for (CalendarFields f : {CalendarFields{2024, 2, 29, hour, 0, 0, 0},
                               CalendarFields{1, 1, 1, hour, 1, 2, 0},
                               CalendarFields{9999, 12, 31, hour, 59, 59, 0}}) {
        ASSERT_EQ(culture.parse(culture.format(f)), f)
            << (*name ? name : "invariant") << " " << culture.format(f);
      }
    }
  }
}

TEST(CultureParse, SingleLettersTakeOneOrTwoDigitsDoubleLettersExactlyTwo) {
  const Culture us = Culture::from_name("en-US");
  EXPECT_EQ(us.parse("03/05/2026 02:05:03 PM"), kAfternoon);
  EXPECT_EQ(us.parse("3/5/2026 2:05:03 PM"), kAfternoon);
  // Minutes are a double letter even in en-US, so "5" alone is refused although the month, day and
  // hour may be one digit.
  EXPECT_FALSE(us.parse("3/5/2026 2:5:03 PM"));
  const Culture de = Culture::from_name("de-DE");
  EXPECT_FALSE(de.parse("5.3.2026 14:05:03"));
  EXPECT_FALSE(de.parse("05.03.26 14:05:03"));
  // The hour may have one or two digits here, and with no AM or PM in the pattern "02" means 2 in
  // the morning.
  EXPECT_EQ(Culture::from_name("ja-JP").parse("2026/03/05 02:05:03"),
            (CalendarFields{2026, 3, 5, 2, 5, 3, 0}));
}

// Rows fail for three kinds of reason: characters that differ from the pattern, spaces included;
// values outside the calendar or the clock, such as day 32 or hour 24; and text in another
// culture's form. On the 12-hour clock both 0 and 13 are out of range, and the marker must be in
// capitals. In "123:17:09" the hour takes at most two digits, so the 3 stands where a colon must
// be.
TEST(CultureParse, TextOffThePatternOrCalendarIsRefused) {
  struct Case {
    const char* culture;
    const char* text;
  };
  const Case cases[] = {
      {"de-DE", ""},
      {"de-DE", "18-12-2026 02:17:09"},
      {"de-DE", "18.12.2026 02:17"},
      {"de-DE", "18.12.2026 02:17:09 "},
      {"de-DE", " 18.12.2026 02:17:09"},
      {"de-DE", "18.12.2026  02:17:09"},
      {"de-DE", "18.12.2026T02:17:09"},
      {"de-DE", "32.12.2026 02:17:09"},
      {"de-DE", "29.02.2025 02:17:09"},
      {"de-DE", "18.13.2026 02:17:09"},
      {"de-DE", "18.12.2026 24:00:00"},
      {"de-DE", "18.12.2026 02:60:00"},
      {"de-DE", "18.12.0000 02:17:09"},
      {"de-DE", "12/18/2026 2:17:09 AM"},
      {"en-US", "12/18/2026 2:17:09"},
      {"en-US", "12/18/2026 2:17:09 am"},
      {"en-US", "12/18/2026 13:17:09 PM"},
      {"en-US", "12/18/2026 0:17:09 AM"},
      {"en-US", "12/18/2026 2:17:09 XM"},
      {"en-US", "18.12.2026 02:17:09"},
      {"en-GB", "18/12/2026 2:17:09 AM"},
      {"ja-JP", "18/12/2026 2:17:09"},
      {"ja-JP", "2026/12/18 123:17:09"},
  };
  for (const Case& c : cases) {
    // The quotes around the text make a leading or trailing space visible in the failure message.
    EXPECT_FALSE(Culture::from_name(c.culture).parse(c.text)) << c.culture << " '" << c.text << "'";
  }
}

TEST(CultureChoice, NamesAndLocalesPickTheirCulture) {
  struct Case {
    const char* given;
    bool is_locale;
    const char* name;
  };
  const Case cases[] = {
      {"de-DE", false, "de-DE"}, {"de_DE", false, "de-DE"},    {"DE-de", false, "de-DE"},
      {"ja-JP", false, "ja-JP"}, {"xx-YY", false, ""},         {"", false, ""},
      {"de_DE.UTF-8", true, "de-DE"}, {"fr_FR@euro", true, "fr-FR"}, {"ja_JP.eucJP", true, "ja-JP"},
      {"en_GB.UTF-8", true, "en-GB"}, {"C", true, "en-US"},    {"POSIX", true, "en-US"},
      {"C.UTF-8", true, "en-US"},     {"", true, "en-US"},     {"sv_SE.UTF-8", true, ""},
  };
  for (const Case& c : cases) {
    // Names match in any letter case and with "-" or "_". A locale may also carry an encoding or a
    // modifier, as in "de_DE.UTF-8" or "fr_FR@euro", which is cut off first. "C" and "POSIX" give
    // en-US, while a locale for an unlisted culture gives the invariant one, whose name is empty.
    const Culture culture = c.is_locale ? Culture::from_locale(c.given) : Culture::from_name(c.given);
    EXPECT_EQ(culture.name(), c.name) << c.given;
  }
  EXPECT_EQ(Culture::invariant().pattern(), "MM/dd/yyyy HH:mm:ss");
}

// Restores the locale variables the test changes.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied into a string because the pointer from getenv may not outlive the
      // unsetenv below. nullopt records a variable that was not set, which differs from one set to
      // empty text.
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    // saved_ was filled in the order of kNames, so the same index names the variable and its old
    // value.
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

// The variables are set from the weakest to the strongest, and the earlier ones stay set, so each
// new result proves that the latest one takes precedence. Reordering the steps would lose that
// proof.
TEST_F(LocaleEnvironment, TheFirstSetVariableWins) {
  EXPECT_EQ(Culture::from_environment().name(), "en-US");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(Culture::from_environment().name(), "ja-JP");
  setenv("LC_TIME", "de_DE.UTF-8", 1);
  EXPECT_EQ(Culture::from_environment().name(), "de-DE");
  setenv("LC_ALL", "", 1);  // empty counts as unset
  EXPECT_EQ(Culture::from_environment().name(), "de-DE");
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(Culture::from_environment().name(), "fr-FR");
  // "C" is a real value, not an unset one: it must give en-US and not fall through to the German
  // LC_TIME.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(Culture::from_environment().name(), "en-US");
}

}  // namespace
}  // namespace hb
