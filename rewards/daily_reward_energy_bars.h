// The daily reward clock's hourly copy: its own keys, a one-hour period and no button of its
// own; only its label changes ("Claim Now" again an hour after each period start).
// May touch: what DailyRewardScript touches, on the "...2" keys and "Active_Reward2".
#pragma once

#include "rewards/daily_reward_script.h"

namespace hb {

class DailyRewardEnergyBars : public DailyRewardScript {
 public:
  DailyRewardEnergyBars();
};

}  // namespace hb
