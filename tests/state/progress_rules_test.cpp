// Where the menu's continue goes and which house number the start event reports, read from
// the stored "CompletedLevel" the way a fresh, a finished and a damaged store hold it.
#include <optional>

#include <gtest/gtest.h>

#include "platform/backend/headless/memory_prefs.h"
#include "state/keys.h"
#include "state/scene_catalogue.h"
#include "state/sound_rules.h"

namespace hb {
namespace {

struct StoredCase {
  std::optional<int> stored;  // nullopt: key absent
  int expected;
};

MemoryPrefs store_with(std::optional<int> completed) {
  MemoryPrefs prefs;
  if (completed) prefs.set_int(keys::kCompletedLevel, *completed);
  return prefs;
}

TEST(ContinueRule, LoadsTheStoredHouseClampedToTheBuildList) {
  const StoredCase cases[] = {
      {std::nullopt, 1},  // fresh install starts at house 1
      {1, 1},           {7, 7},  {15, 15},
      {16, 15},         // after the last house is won
      {0, 0},           // the menu's own index is the lower end
      {-3, 0},          {2'000'000'000, 15},
  };
  for (const StoredCase& c : cases) {
    const MemoryPrefs prefs = store_with(c.stored);
    EXPECT_EQ(continue_build_index(prefs), c.expected) << "stored " << c.stored.value_or(-999);
  }
}

TEST(ContinueRule, AStoredTextUnderTheKeyCountsAsAbsent) {
  MemoryPrefs prefs;
  prefs.set_string(keys::kCompletedLevel, "7");
  EXPECT_EQ(continue_build_index(prefs), 1);
}

TEST(AnalyticsHouseNumber, NoProgressYetReportsHouseOne) {
  const StoredCase cases[] = {{std::nullopt, 1}, {0, 1}, {1, 1}, {7, 7}, {16, 16}};
  for (const StoredCase& c : cases) {
    const MemoryPrefs prefs = store_with(c.stored);
    EXPECT_EQ(house_number_for_analytics(prefs), c.expected) << "stored " << c.stored.value_or(-999);
  }
}

TEST(SceneCatalogue, HousesAreBuildIndexesOneToFifteen) {
  EXPECT_FALSE(is_house(kMainMenuIndex));
  EXPECT_TRUE(is_house(1));
  EXPECT_TRUE(is_house(15));
  EXPECT_FALSE(is_house(16));
  EXPECT_FALSE(is_house(-1));
}

TEST(SoundRules, ZeroOrAbsentMeansOnAndAnythingElseOff) {
  MemoryPrefs prefs;
  EXPECT_TRUE(sfx_on(prefs));
  EXPECT_TRUE(music_on(prefs));

  prefs.set_int(keys::kSFX, 1);
  EXPECT_FALSE(sfx_on(prefs));
  EXPECT_TRUE(music_on(prefs)) << "the two settings are independent";

  prefs.set_int(keys::kMusicState, 1);
  prefs.set_int(keys::kSFX, 0);
  EXPECT_TRUE(sfx_on(prefs));
  EXPECT_FALSE(music_on(prefs));

  prefs.set_int(keys::kSFX, 2);  // only 0 plays, as every call site tests for
  EXPECT_FALSE(sfx_on(prefs));
}

}  // namespace
}  // namespace hb
