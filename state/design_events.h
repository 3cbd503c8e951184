// The catalogue of the design events the game sends to analytics: every name in one table,
// used by every call site, so that a name can only be spelt one way. The names reach the
// analytics reports as they stand, odd capitals and the two blanks before a number included.
// House mode, city mode and the menu all include this. May touch: the analytics seam.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/world.h"

namespace hb {

enum class DesignEvent {
  GameLaunched,
  HouseModeResetGame,
  HouseModeLevelStarted,
  HouseModeLevelCompleted,
  HouseModeLevelFailed,
  CityModeLevelStart,
  CityModeLevelCompleted,
  CityModeLevelFailed,
  itemPurchased_ThroughCash_pickLock,
  itemPurchased_ThroughCash_Lamp,
  itemPurchased_ThroughCash_NightVision,
  itemPurchased_ThroughCash_FlashLight,
  itemPurchased_ThroughCash_Lighter,
  itemPurchased_ThroughCoins_PickLock,
  itemPurchased_ThroughCoins_Lamp,
  itemPurchased_ThroughCoins_NightVision,
  itemPurchased_ThroughCoins_flashLight,
  itemPurchased_ThroughCoins_Lighter,
  FreeVideoReward_1,
  FreeVideoReward_2,
  FreeVideoReward_3,
  FreeVideoReward_4,
  FreeVideoReward_5,
  DailyRewardClaimed,
};

struct DesignEventEntry {
  DesignEvent event;
  std::string_view name;  // a numbered event's prefix, ending in its two blanks
  bool numbered;
};

inline constexpr std::array<DesignEventEntry, 24> kDesignEvents{{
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
}};

const DesignEventEntry& design_event_entry(DesignEvent event);

// A fixed name; the prefix alone for a numbered one.
std::string_view design_event_name(DesignEvent event);
// A numbered name: the prefix and the number's digits ("House Mode Level Started  3").
std::string design_event_name(DesignEvent event, long long number);

void send_design_event(const World& world, DesignEvent event);
void send_design_event(const World& world, DesignEvent event, long long number);

}  // namespace hb
