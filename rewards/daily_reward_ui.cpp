// The day card's redraw.
#include "rewards/daily_reward_ui.h"

#include <string>

namespace hb {

void DailyRewardUI::Refresh() {
  if (txtDay) txtDay->text = "Day " + std::to_string(day);
  if (txtReward) txtReward->text = std::to_string(reward);
  if (!imgBackground) return;
  // With neither flag set the image keeps whatever colour it had, so clearing both flags does not
  // undo a tint.
  if (isAvailable) imgBackground->color = availableColor;
  if (isClaimed) imgBackground->color = claimedColor;
}

}  // namespace hb
