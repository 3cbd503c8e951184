// The design-event catalogue against the names the analytics reports group by, written out
// here letter by letter, blanks included.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/backend/headless/memory_analytics.h"
#include "state/design_events.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Holds a hand-written copy of the design-event table and checks the real one against it in both
// directions. One test looks up each row through design_event_entry; the next walks kDesignEvents
// and compares the two sets of names. The remaining tests follow the text further, into
// design_event_name and then through send_design_event to the analytics service. A new event
// therefore needs a row here as well as in the table.
struct Expected {
  DesignEvent event;
  const char* name;
  bool numbered;
};

// Every event the game sends, as the reports know it.
constexpr Expected kExpected[] = {
    {DesignEvent::GameLaunched, "Game Launched", false},
    {DesignEvent::HouseModeResetGame, "House Mode Reset Game", false},
    {DesignEvent::HouseModeLevelStarted, "House Mode Level Started  ", true},
    {DesignEvent::HouseModeLevelCompleted, "House Mode Level Completed  ", true},
    {DesignEvent::HouseModeLevelFailed, "House Mode Level Failed  ", true},
    {DesignEvent::CityModeLevelStart, "City Mode Level Start  ", true},
    {DesignEvent::CityModeLevelCompleted, "City Mode Level Completed  ", true},
    {DesignEvent::CityModeLevelFailed, "City Mode Level Failed  ", true},
    {DesignEvent::itemPurchased_ThroughCash_pickLock, "itemPurchased_ThroughCash_pickLock", false},
    {DesignEvent::itemPurchased_ThroughCash_Lamp, "itemPurchased_ThroughCash_Lamp", false},
    {DesignEvent::itemPurchased_ThroughCash_NightVision, "itemPurchased_ThroughCash_NightVision", false},
    {DesignEvent::itemPurchased_ThroughCash_FlashLight, "itemPurchased_ThroughCash_FlashLight", false},
    {DesignEvent::itemPurchased_ThroughCash_Lighter, "itemPurchased_ThroughCash_Lighter", false},
    {DesignEvent::itemPurchased_ThroughCoins_PickLock, "itemPurchased_ThroughCoins_PickLock", false},
    {DesignEvent::itemPurchased_ThroughCoins_Lamp, "itemPurchased_ThroughCoins_Lamp", false},
    {DesignEvent::itemPurchased_ThroughCoins_NightVision, "itemPurchased_ThroughCoins_NightVision", false},
    {DesignEvent::itemPurchased_ThroughCoins_flashLight, "itemPurchased_ThroughCoins_flashLight", false},
    {DesignEvent::itemPurchased_ThroughCoins_Lighter, "itemPurchased_ThroughCoins_Lighter", false},
    {DesignEvent::FreeVideoReward_1, "FreeVideoReward_1", false},
    {DesignEvent::FreeVideoReward_2, "FreeVideoReward_2", false},
    {DesignEvent::FreeVideoReward_3, "FreeVideoReward_3", false},
    {DesignEvent::FreeVideoReward_4, "FreeVideoReward_4", false},
    {DesignEvent::FreeVideoReward_5, "FreeVideoReward_5", false},
    {DesignEvent::DailyRewardClaimed, "DailyRewardClaimed", false},
};

TEST(DesignEventCatalogue, EveryNameIsSpeltExactlyAsTheReportsKnowIt) {
  for (const Expected& e : kExpected) {
    const DesignEventEntry& entry = design_event_entry(e.event);
    EXPECT_EQ(entry.name, e.name);
    EXPECT_EQ(entry.numbered, e.numbered) << e.name;
  }
}

// The lookup test above can't notice an event that is in kDesignEvents but has no row here;
// comparing whole sets catches extras and omissions alike.
TEST(DesignEventCatalogue, TheTableHoldsTheseEventsAndNoOthers) {
  std::set<std::string> expected;
  for (const Expected& e : kExpected) expected.insert(e.name);
  std::set<std::string> listed;
  for (const DesignEventEntry& entry : kDesignEvents) {
    // A set would swallow a repeated name and still compare equal, so the result of each insert is
    // checked too.
    EXPECT_TRUE(listed.insert(std::string(entry.name)).second) << "listed twice: " << entry.name;
  }
  EXPECT_EQ(listed, expected);
}

TEST(DesignEventCatalogue, NumberedNamesAppendDigitsAfterTheTwoBlanks) {
  // The blanks belong to the stored name and the number is appended as plain digits: "House Mode
  // Level Started  " plus 1 ends in two blanks and "1", and 10 is not padded or cut. Zero is a
  // real number here and is still written, not taken as "no number".
  EXPECT_EQ(design_event_name(DesignEvent::HouseModeLevelStarted, 1), "House Mode Level Started  1");
  EXPECT_EQ(design_event_name(DesignEvent::CityModeLevelStart, 10), "City Mode Level Start  10");
  EXPECT_EQ(design_event_name(DesignEvent::HouseModeLevelFailed, 0), "House Mode Level Failed  0");
}

TEST(DesignEventCatalogue, SendingGoesThroughTheAnalyticsSeam) {
  test::TestWorld tw;
  auto& analytics = tw.world.add_service<MemoryAnalytics>().started_by_menu();
  // The sender is given only the world, so the service added to it above is where the events have
  // to arrive.
  send_design_event(tw.world, DesignEvent::GameLaunched);
  send_design_event(tw.world, DesignEvent::HouseModeLevelCompleted, 3);
  // Comparing the whole vector fixes the order and the count as well as the text: one entry for
  // each send.
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"Game Launched", "House Mode Level Completed  3"}));
}

}  // namespace
}  // namespace hb
