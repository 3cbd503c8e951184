// A day card of the reward box panel: "Day n", its amount, and its background coloured for
// an available or a claimed day (claimed wins). May touch: its two labels and its image.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hb {

class DailyRewardUI : public Component {
 public:
  Ref<ui::Text> txtDay;
  Ref<ui::Text> txtReward;
  Ref<ui::Image> imgBackground;
  int day = 0;
  int reward = 0;
  bool isClaimed = false;
  bool isAvailable = false;
  Color availableColor;
  Color claimedColor;

  void Refresh();
};

}  // namespace hb
