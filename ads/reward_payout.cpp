// The rewarded-video payout rule and its flag-tested variant.
#include "ads/reward_payout.h"

#include "house/outcomes/collection_manager.h"
#include "house/outcomes/time_manager.h"
#include "menu/menu_controller.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "state/keys.h"

namespace hb::ads {
namespace {

constexpr int kVideoCoins = 5;

struct LiveVideoReward {
  Ref<Component> owner;
  VideoRewardPayer* payer = nullptr;
};

LiveVideoReward& live_video_reward() {
  static LiveVideoReward instance;
  return instance;
}

void add_coins(Prefs& prefs, int amount) {
  // Added in long long, because near the top of the range the sum does not fit an int: 2147483647
  // + 5 is 2147483652. saturate_int then brings it back to an int.
  prefs.set_int(keys::kCoins, saturate_int(static_cast<long long>(prefs.get_int(keys::kCoins)) + amount));
}

// The three menu cases, in their order; the first flag found set is the one paid.
void pay_menu_reward(World& world) {
  if (MenuController* menu = world.find_first<MenuController>()) {
    if (menu->Video_Coins) {
      // The flag is taken down as the coins are paid, so one request pays once.
      menu->Video_Coins = false;
      add_coins(world.prefs(), kVideoCoins);
      return;
    }
    if (menu->Give_Rewarded_Energy) {
      if (VideoRewardPayer* screen = video_reward()) screen->Get_Reward();
      menu->Give_Rewarded_Energy = false;
      return;
    }
  }
  // Reached when there is no menu controller or neither of its flags is up.
  RewardedEnergyOffer* selection = world.find_first<RewardedEnergyOffer>();
  if (!selection || !selection->giveRewardedEnergy) return;
  selection->giveRewardedEnergy = false;
  if (VideoRewardPayer* screen = video_reward()) screen->Reward_4();
  if (selection->giveEnergyButton) selection->giveEnergyButton->set_active(false);
}

void pay_double_up(World& world) {
  CollectionManager* loot = world.find_first<CollectionManager>();
  // A completed house pays only if its own screen asked for the video; otherwise nothing is paid.
  if (loot && loot->gameplay_rewarded_ad) loot->Double_Up_Coins();
}

}  // namespace

void set_video_reward(Component& owner, VideoRewardPayer& payer) {
  live_video_reward().owner = &owner;
  live_video_reward().payer = &payer;
}

VideoRewardPayer* video_reward() { return live_video_reward().owner ? live_video_reward().payer : nullptr; }

// The order matters: an active level timer wins over everything else, and the menu cases are tried
// only when no CollectionManager is found either.
void grant_rewards(World& world) {
  if (TimeManager* timer = world.find_first<TimeManager>()) {
    // A running level: whatever screen asked, the video buys time.
    TimeManager::extraTime = false;
    // extraTime was cleared first, so a later reward_collect() does not pay the same request
    // again.
    timer->GiveExtraTime();
  } else if (!world.find_first<CollectionManager>()) {
    pay_menu_reward(world);
  } else {
    pay_double_up(world);
  }
  log::info("rewards Granted");
}

// Relies on extraTime having been raised by whoever asked. The flag is cleared before paying, so a
// second call goes on to the menu or double-up case.
void reward_collect(World& world) {
  if (TimeManager::extraTime) {
    TimeManager::extraTime = false;
    if (TimeManager* timer = TimeManager::instance.get()) timer->GiveExtraTime();
    return;
  }
  if (!world.find_first<CollectionManager>()) {
    pay_menu_reward(world);
    return;
  }
  pay_double_up(world);
}

}  // namespace hb::ads
