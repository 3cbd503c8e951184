// The names of everything the game keeps in the preference store, and the tool catalogue that
// the shop, the house selection, the player controller and the weapon chooser share. Keys are
// written exactly as the saved games of earlier versions hold them, odd spellings included.
// May touch: nothing but the Prefs helpers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/prefs.h"

namespace hb::keys {

// Progress through the houses.
inline constexpr std::string_view kCompletedLevel = "CompletedLevel";
inline constexpr std::string_view kRobbedHouses = "RobbedHouses";
inline constexpr std::string_view kLevelNumber = "LevelNumber";
inline constexpr std::string_view kCityModeLevelsUnlocked = "CityModeLevelsUnlocked";

// Wallet and experience.
inline constexpr std::string_view kCash = "Cash";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kXP = "XP";

// Tools: "ShopItem"+index is 1 once the tool is owned.
inline constexpr std::string_view kShopItemPrefix = "ShopItem";
inline constexpr std::string_view kItemAdopted = "ItemAdopted";
inline constexpr std::string_view kBuyAll = "BuyAll";

// Inventory: "Item"+kind holds how many stolen items of that kind the player has.
inline constexpr std::string_view kItemPrefix = "Item";
inline constexpr int kItemKinds = 40;

// Profile and settings.
inline constexpr std::string_view kFirstTime = "FirstTime";
inline constexpr std::string_view kNameOfPlayer = "nameOfPlayer";
inline constexpr std::string_view kSelectedAvatar = "SelectedAvatar";
inline constexpr std::string_view kSFX = "SFX";
inline constexpr std::string_view kMusicState = "musicState";

// Energy and rewards.
inline constexpr std::string_view kCurrentEnergy = "CurrentEnergy";
inline constexpr std::string_view kFirstTimeEnergy = "FirstTimeEnergy";
inline constexpr std::string_view kTimedRewardsTimeEnergy = "TimedRewardsTimeEnergy";  // round-trip text
inline constexpr std::string_view kEnergy = "Energy";
inline constexpr std::string_view kStartEnergy = "StartEnergy";
inline constexpr std::string_view kSysString = "sysString";  // packed text
inline constexpr std::string_view kEnergyBars_Reward_Video = "EnergyBars_Reward_Video";
inline constexpr std::string_view kLastEnergyFillTime_RewardVideo = "LastEnergyFillTime_RewardVideo";  // culture text
inline constexpr std::string_view kActive_Reward = "Active_Reward";
inline constexpr std::string_view kLastEnergyFillTime_RewardVideo1 = "LastEnergyFillTime_RewardVideo1";  // culture text
inline constexpr std::string_view kClaimed = "Claimed";
inline constexpr std::string_view kStartDailyTimer = "StartDailyTimer";
inline constexpr std::string_view kFirstTimeRewardGiven = "FirstTimeRewardGiven";
inline constexpr std::string_view kLastEnergyFillTime_RewardVideo2 = "LastEnergyFillTime_RewardVideo2";  // culture text
inline constexpr std::string_view kClaimed2 = "Claimed2";
inline constexpr std::string_view kStartDailyTimer2 = "StartDailyTimer2";
inline constexpr std::string_view kFirstTimeRewardGiven2 = "FirstTimeRewardGiven2";
inline constexpr std::string_view kActive_Reward2 = "Active_Reward2";

// Advert bookkeeping (written, never read).
inline constexpr std::string_view kLvlCompleteAdCallDB = "LvlCompleteAdCallDB";
inline constexpr std::string_view kLvlFailedAdCallDB = "LvlFailedAdCallDB";
inline constexpr std::string_view kPauseAdCallDB = "PauseAdCallDB";

inline std::string shop_item_key(int tool_index) { return indexed_key(kShopItemPrefix, tool_index); }
inline std::string item_key(int item_kind) { return indexed_key(kItemPrefix, item_kind); }

// Every key with a fixed name, with its kind: for dumps and for checking a store by hand.
struct KeyInfo {
  std::string_view key;
  PrefKind kind;
};

inline constexpr std::array<KeyInfo, 35> kFixedKeys = {{
    {kCompletedLevel, PrefKind::integer},
    {kRobbedHouses, PrefKind::integer},
    {kLevelNumber, PrefKind::integer},
    {kCityModeLevelsUnlocked, PrefKind::integer},
    {kCash, PrefKind::integer},
    {kCoins, PrefKind::integer},
    {kXP, PrefKind::integer},
    {kItemAdopted, PrefKind::integer},
    {kBuyAll, PrefKind::integer},
    {kFirstTime, PrefKind::integer},
    {kNameOfPlayer, PrefKind::text},
    {kSelectedAvatar, PrefKind::integer},
    {kSFX, PrefKind::integer},
    {kMusicState, PrefKind::integer},
    {kCurrentEnergy, PrefKind::integer},
    {kFirstTimeEnergy, PrefKind::integer},
    {kTimedRewardsTimeEnergy, PrefKind::text},
    {kEnergy, PrefKind::integer},
    {kStartEnergy, PrefKind::integer},
    {kSysString, PrefKind::text},
    {kEnergyBars_Reward_Video, PrefKind::integer},
    {kLastEnergyFillTime_RewardVideo, PrefKind::text},
    {kActive_Reward, PrefKind::integer},
    {kLastEnergyFillTime_RewardVideo1, PrefKind::text},
    {kClaimed, PrefKind::integer},
    {kStartDailyTimer, PrefKind::integer},
    {kFirstTimeRewardGiven, PrefKind::integer},
    {kLastEnergyFillTime_RewardVideo2, PrefKind::text},
    {kClaimed2, PrefKind::integer},
    {kStartDailyTimer2, PrefKind::integer},
    {kFirstTimeRewardGiven2, PrefKind::integer},
    {kActive_Reward2, PrefKind::integer},
    {kLvlCompleteAdCallDB, PrefKind::integer},
    {kLvlFailedAdCallDB, PrefKind::integer},
    {kPauseAdCallDB, PrefKind::integer},
}};

// The kind a key of the saved state holds, run-time keys ("ShopItem0".."ShopItem4",
// "Item0".."Item39") included; nullopt for a key the game never uses.
std::optional<PrefKind> schema_kind(std::string_view key);

}  // namespace hb::keys

namespace hb {

// The five tools of the shop. "ShopItem"+index records ownership; the equipment word is what
// a house names when it needs the tool.
enum class Tool { pick_lock, lamp, night_vision, flashlight, lighter };

struct ToolInfo {
  int index;
  Tool tool;
  std::string_view key;
  std::string_view equipment_word;
};

inline constexpr std::array<ToolInfo, 5> kTools = {{
    {0, Tool::pick_lock, "ShopItem0", "lock"},
    {1, Tool::lamp, "ShopItem1", "lamp"},
    {2, Tool::night_vision, "ShopItem2", "nightvision"},
    {3, Tool::flashlight, "ShopItem3", "light"},
    {4, Tool::lighter, "ShopItem4", "lighter"},
}};

// Null for an index outside 0..4.
constexpr const ToolInfo* tool_by_index(int index) {
  return index >= 0 && index < static_cast<int>(kTools.size()) ? &kTools[static_cast<size_t>(index)]
                                                                : nullptr;
}

// Null for a word no tool has; words are compared exactly, as the scenes write them.
constexpr const ToolInfo* tool_by_equipment_word(std::string_view word) {
  for (const ToolInfo& info : kTools) {
    if (info.equipment_word == word) {
      return &info;
    }
  }
  return nullptr;
}

}  // namespace hb
