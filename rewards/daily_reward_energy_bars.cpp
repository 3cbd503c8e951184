// The hourly copy of the daily reward clock.
#include "rewards/daily_reward_energy_bars.h"

#include "state/keys.h"

namespace hb {

DailyRewardEnergyBars::DailyRewardEnergyBars()
    : DailyRewardScript({keys::kLastEnergyFillTime_RewardVideo2, keys::kFirstTimeRewardGiven2, keys::kStartDailyTimer2,
                         keys::kClaimed2, keys::kActive_Reward2, false},
                        1) {}

}  // namespace hb
