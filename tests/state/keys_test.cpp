// The tool catalogue lookups and the kinds of the saved-state keys.
#include <gtest/gtest.h>

#include <set>

#include "state/keys.h"

namespace hb {
namespace {

// Checks the lookups that turn an index, a word or a saved-state key into what the game knows
// about it. The tool tests go from index to entry and back through the entry's word; the key tests
// cover the fixed list and the numbered families.
TEST(ToolCatalogue, LookupByIndexAndByEquipmentWordAgree) {
  for (int index = 0; index < 5; ++index) {
    const ToolInfo* tool = tool_by_index(index);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->index, index);
    EXPECT_EQ(tool->key, keys::shop_item_key(index));
    // Compares addresses: both lookups must return the same entry, not an equal copy.
    EXPECT_EQ(tool_by_equipment_word(tool->equipment_word), tool);
  }
  EXPECT_EQ(tool_by_equipment_word("nightvision")->tool, Tool::night_vision);
  // "light" is also the start of "lighter", so words have to match whole.
  EXPECT_EQ(tool_by_equipment_word("light")->tool, Tool::flashlight);
  EXPECT_EQ(tool_by_equipment_word("lighter")->tool, Tool::lighter);
}

TEST(ToolCatalogue, UnknownIndexesAndWordsFindNothing) {
  EXPECT_EQ(tool_by_index(-1), nullptr);
  EXPECT_EQ(tool_by_index(5), nullptr);
  // Case, inner blanks and extra letters all count; nothing is normalised before the match.
  for (const char* word : {"", "Lock", "LAMP", "night vision", "lights", "pick lock"}) {
    EXPECT_EQ(tool_by_equipment_word(word), nullptr) << word;
  }
}

TEST(KeySchema, FixedKeysAreDistinct) {
  std::set<std::string_view> seen;
  for (const keys::KeyInfo& info : keys::kFixedKeys) {
    EXPECT_TRUE(seen.insert(info.key).second) << info.key;
  }
}

TEST(KeySchema, KindsOfFixedAndRunTimeKeys) {
  struct Case {
    std::string key;
    std::optional<PrefKind> kind;
  };
  // Numbered keys are accepted only in range and in plain form: ShopItem 0 to 4 and Item 0 to 39.
  // So "ShopItem03" fails for its leading zero although 3 is in range, and "Item1x" for what
  // follows the digit.
  const Case cases[] = {
      {"Cash", PrefKind::integer},
      {"nameOfPlayer", PrefKind::text},
      {"sysString", PrefKind::text},
      {"TimedRewardsTimeEnergy", PrefKind::text},
      {"LastEnergyFillTime_RewardVideo2", PrefKind::text},
      {"ItemAdopted", PrefKind::integer},
      {"ShopItem0", PrefKind::integer},
      {"ShopItem4", PrefKind::integer},
      {"ShopItem5", std::nullopt},
      {"ShopItem", std::nullopt},
      {"ShopItem03", std::nullopt},
      {"Item0", PrefKind::integer},
      {"Item39", PrefKind::integer},
      {"Item40", std::nullopt},
      {"Item-1", std::nullopt},
      {"Item1x", std::nullopt},
      {"cash", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keys::schema_kind(c.key), c.kind) << c.key;
  }
  EXPECT_EQ(keys::item_key(12), "Item12");
}

}  // namespace
}  // namespace hb
