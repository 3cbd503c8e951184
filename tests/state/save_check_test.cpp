// A hand-edited or damaged save as the store opens: each value no rule of the game writes is
// put back in range (or an unreadable date removed) with one warning naming its key, and
// nothing else in the save changes.
#include "state/save_check.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/backend/headless/memory_prefs.h"
#include "state/moments.h"

namespace hb {
namespace {

const LocalMoment kNow = *parse_iso_moment("2026-06-01T12:00:00+02:00", 0);
const Culture kCulture = Culture::from_name("en-US");

// The rest of a save that the repair of one key must leave as it is. Values a reader might
// find odd but that the game does write or tolerate: a tool held as 2 (counts as owned for
// some readers), ItemAdopted -1 (the bare-hands action), the last house won (16), a key the
// game does not know.
void fill_the_rest(Prefs& prefs) {
  prefs.set_string("nameOfPlayer", "Burglar Bill");
  prefs.set_int("ShopItem3", 2);
  prefs.set_int("ItemAdopted", -1);
  prefs.set_int("Item7", 4);
  prefs.set_int("SFX", 1);
  prefs.set_int("SomeoneElsesKey", -40);
  prefs.set_string("sysString", moments::write_packed(kNow.with_offset(0)));
}

TEST(SaveCheck, APlausibleSaveIsLeftAloneAndSaysNothing) {
  MemoryPrefs prefs;
  fill_the_rest(prefs);
  prefs.set_int("CompletedLevel", 16);
  prefs.set_int("RobbedHouses", 15);
  prefs.set_int("CurrentEnergy", 6);  // the fourth video reward on a full meter
  prefs.set_int("Energy", -1);        // the second meter's decrease button at 0
  prefs.set_int("Cash", INT_MAX);
  prefs.set_int("Active_Reward", 5);
  prefs.set_int("CityModeLevelsUnlocked", 10);
  prefs.set_string("TimedRewardsTimeEnergy", moments::write_round_trip(kNow));
  prefs.set_string("LastEnergyFillTime_RewardVideo", moments::write_culture(kNow, kCulture));
  prefs.set_string("LastEnergyFillTime_RewardVideo1", "");
  const std::vector<PrefEntry> before = prefs.entries();
  EXPECT_EQ(repair_saved_state(prefs, kNow, kCulture), std::vector<std::string>{});
  EXPECT_EQ(prefs.entries(), before);
}

struct IntCase {
  const char* key;
  int stored;
  int repaired;
};

class OutOfRangeInteger : public ::testing::TestWithParam<IntCase> {};

TEST_P(OutOfRangeInteger, IsClampedWithOneWarningNamingTheKey) {
  const IntCase c = GetParam();
  MemoryPrefs prefs;
  fill_the_rest(prefs);
  const std::vector<PrefEntry> rest = prefs.entries();
  prefs.set_int(c.key, c.stored);
  const std::vector<std::string> warnings = repair_saved_state(prefs, kNow, kCulture);
  EXPECT_EQ(prefs.get_int(c.key, -999), c.repaired);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"" + std::string(c.key) + "\" held " + std::to_string(c.stored)), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[0].find("set to " + std::to_string(c.repaired)), std::string::npos) << warnings[0];
  prefs.delete_key(c.key);
  EXPECT_EQ(prefs.entries(), rest);
}

INSTANTIATE_TEST_SUITE_P(SavedKeys, OutOfRangeInteger,
                         ::testing::Values(IntCase{"Cash", -50, 0}, IntCase{"Coins", INT_MIN, 0},
                                           IntCase{"XP", -1, 0}, IntCase{"CompletedLevel", 17, 16},
                                           IntCase{"CompletedLevel", -3, 0}, IntCase{"RobbedHouses", 40, 15},
                                           IntCase{"LevelNumber", 16, 15},
                                           IntCase{"CityModeLevelsUnlocked", 11, 10},
                                           IntCase{"CurrentEnergy", -1, 0}, IntCase{"Energy", -2, -1},
                                           IntCase{"Energy", 9, 5},
                                           IntCase{"Energy", INT_MAX, 5}, IntCase{"Active_Reward", 6, 5},
                                           IntCase{"Item0", -1, 0}, IntCase{"Item39", -7, 0}));

struct DateCase {
  const char* key;
  std::string stored;
  std::string repaired;  // empty: the key is removed
};

class BadSavedDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(BadSavedDate, IsSetToNowOrRemovedWithOneWarningNamingTheKey) {
  const DateCase& c = GetParam();
  MemoryPrefs prefs;
  prefs.set_string(c.key, c.stored);
  prefs.set_int("Cash", 12);
  const std::vector<std::string> warnings = repair_saved_state(prefs, kNow, kCulture);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"" + std::string(c.key) + "\" held \"" + c.stored + "\""), std::string::npos)
      << warnings[0];
  if (c.repaired.empty()) {
    EXPECT_FALSE(prefs.has_key(c.key));
  } else {
    EXPECT_EQ(prefs.get_string(c.key), c.repaired);
  }
  EXPECT_EQ(prefs.get_int("Cash"), 12);
}

const LocalMoment kNextYear = *parse_iso_moment("2027-06-01T12:00:00+02:00", 0);

INSTANTIATE_TEST_SUITE_P(
    SavedKeys, BadSavedDate,
    ::testing::Values(
        DateCase{"TimedRewardsTimeEnergy", moments::write_round_trip(kNextYear), moments::write_round_trip(kNow)},
        DateCase{"TimedRewardsTimeEnergy", "yesterday", ""},
        DateCase{"sysString", moments::write_packed(kNextYear), moments::write_packed(kNow)},
        DateCase{"sysString", "12abc", ""},
        DateCase{"LastEnergyFillTime_RewardVideo", moments::write_culture(kNextYear, kCulture),
                 moments::write_culture(kNow, kCulture)},
        DateCase{"LastEnergyFillTime_RewardVideo1", "31/31/2026 9:00:00 AM", ""},
        DateCase{"LastEnergyFillTime_RewardVideo2", moments::write_culture(kNextYear, kCulture),
                 moments::write_culture(kNow, kCulture)}));

// No reader can use a value of the other kind; it goes, and nothing else does. A key the game
// does not know may hold anything.
TEST(SaveCheck, AValueOfTheOtherKindIsRemovedWithOneWarningNamingTheKey) {
  struct Case {
    const char* key;
    bool text;  // store text (else the number 7)
    const char* says;
  };
  for (const Case& c : {Case{"Cash", true, "\"Cash\" held the text \"lots\" where the game keeps a number"},
                        Case{"Item12", true, "\"Item12\" held the text \"lots\""},
                        Case{"nameOfPlayer", false, "\"nameOfPlayer\" held the number 7 where the game keeps text"},
                        Case{"sysString", false, "\"sysString\" held the number 7"}}) {
    MemoryPrefs prefs;
    fill_the_rest(prefs);
    prefs.delete_key(c.key);
    prefs.set_string("SomeoneElsesText", "x");
    const std::vector<PrefEntry> rest = prefs.entries();
    if (c.text) {
      prefs.set_string(c.key, "lots");
    } else {
      prefs.set_int(c.key, 7);
    }
    const std::vector<std::string> warnings = repair_saved_state(prefs, kNow, kCulture);
    ASSERT_EQ(warnings.size(), 1u) << c.key;
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    EXPECT_EQ(prefs.entries(), rest) << c.key;
  }
}

// A stamp from a second ago is what every timer leaves behind: it is no repair.
TEST(SaveCheck, ADateInThePastStays) {
  MemoryPrefs prefs;
  const LocalMoment earlier{kNow.utc_ticks - kTicksPerSecond, kNow.offset_minutes};
  prefs.set_string("TimedRewardsTimeEnergy", moments::write_round_trip(earlier));
  prefs.set_string("LastEnergyFillTime_RewardVideo2", moments::write_culture(earlier, kCulture));
  const std::vector<PrefEntry> before = prefs.entries();
  EXPECT_TRUE(repair_saved_state(prefs, kNow, kCulture).empty());
  EXPECT_EQ(prefs.entries(), before);
}

}  // namespace
}  // namespace hb
