// content/economy.json against the code that pays and checks what it describes: the tool a
// house's card asks for is the tool the house itself locks until owned, and the experience a
// won house pays is what completion pays. (That the menu scene carries the
// file's prices is the menu tool's own check; the doc and the walk through the houses are
// tools/make_economy.py's.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "house/outcomes/collection_manager.h"
#include "state/house_rules.h"
#include "hb_build_paths.h"

namespace hb::test {
namespace {

nlohmann::json economy() {
  std::ifstream in(std::filesystem::path(HB_CONTENT_DIR) / "economy.json");
  EXPECT_TRUE(in) << "content/economy.json cannot be read";
  return nlohmann::json::parse(in);
}

// The word each tool of the catalogue is checked by, by its "ShopItem" index.
std::string word_of_tool(const nlohmann::json& e, int n) { return e["tools"].at(n)["word"].get<std::string>(); }

TEST(Economy, EachHouseAsksForTheToolItLocksUntilOwned) {
  const nlohmann::json e = economy();
  ASSERT_EQ(e["house_tools"].size(), 15u);
  const std::string pick_lock = word_of_tool(e, 0);
  const std::string night_vision = word_of_tool(e, 2);
  EXPECT_EQ(pick_lock, "lock");
  EXPECT_EQ(night_vision, "nightvision");
  for (int house = 1; house <= 15; ++house) {
    SCOPED_TRACE("house " + std::to_string(house));
    const std::string word = e["house_tools"].at(static_cast<std::size_t>(house - 1)).get<std::string>();
    const HouseRules& rules = house_rules(house);
    // A card that lets the house start without the tool its buttons wait for strands the player.
    if (rules.pick_lock_follows_ownership) {
      EXPECT_EQ(word, pick_lock);
    }
    if (rules.night_vision_follows_ownership) {
      EXPECT_EQ(word, night_vision);
    }
  }
  EXPECT_EQ(e["house_tools"].at(0), "") << "house 1 is played before anything can be bought";
}

// The experience per item sold is checked where it is paid: the campaign sells every house's
// loot in the menu and expects the file's figure for each item.
TEST(Economy, AWonHousePaysTheFilesExperience) {
  EXPECT_EQ(economy()["xp_per_house"].get<int>(), CollectionManager{}.addXpOnLevelCompleted);
}

}  // namespace
}  // namespace hb::test
