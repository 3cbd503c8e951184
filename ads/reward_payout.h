// The payout of a rewarded video: one rule decides, from the components active in the scene
// and the reward flags their screens raised, whether an earned video pays extra time in a
// running level, the doubled take on a house's completed screen, or coins, the reward menu's
// card or a bar of energy in the menu. The advert controller runs it on the main thread
// when a video has paid out; the level timer and the menu's reward screen offer its
// flag-tested variant. May touch: the level timer, the loot controller, the menu controller,
// the menu's video-reward screen and house selection (through the bases below), the Prefs
// ("Coins"), the log.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace hb::ads {

// What the payout asks of the menu's video-reward screen (VideoReward derives from this and
// registers itself when created, as its static instance).
class VideoRewardPayer {
 public:
  virtual ~VideoRewardPayer() = default;
  virtual void Get_Reward() = 0;  // the reward menu's current card
  virtual void Reward_4() = 0;    // one bar of energy
};
void set_video_reward(Component& owner, VideoRewardPayer& payer);
// Null while no video-reward screen is live.
VideoRewardPayer* video_reward();

// The house selection's free-energy offer as the payout sees it: HouseSelection derives
// from this, so the rule finds it among the active components.
class RewardedEnergyOffer : public Component {
 public:
  bool giveRewardedEnergy = false;  // the video now showing was asked for a bar of energy
  Ref<Object> giveEnergyButton;     // hidden once the bar is paid
};

// AdsController.GrantRewards: the first matching case pays; "rewards Granted" is logged.
void grant_rewards(World& world);
// TimeManager.Reward_Collect and VideoReward.Reward_Collect: the same rule, with the extra-time
// flag tested in place of an active level timer; nothing is logged.
void reward_collect(World& world);

}  // namespace hb::ads
