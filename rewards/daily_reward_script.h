// The daily reward button and its clock. Before the first claim, and whenever the offer comes
// back, the button invites ("Claim Now", its attention animation once per visit); a claim
// starts the countdown to the end of the current period, which began at the first start of
// the game and moves on by itself at each period's end, when the video reward set starts
// again at its first card. DailyRewardEnergyBars is the same clock on its own keys.
// May touch: its label, button and box panel, the menu's click sound, the time scale, the log,
// the Prefs (its four keys, "Active_Reward") and the world's clock.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/clock.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace hb {

class DailyRewardScript : public Component {
 public:
  LocalMoment lastEnergyFill;
  int hoursBetweenFill = 24;
  double timeSinceEnergyFill_update = 0;  // seconds
  Ref<ui::Text> timer;
  Ref<ui::Button> Reward_Btn;
  Ref<Object> Box_reward_Panel;
  bool reward_btn_animation_played = false;

  DailyRewardScript();

  void start() override;
  void update() override;

  void Show_Reward_Box();
  void Start_Timer();
  void Stop_Timer() {}

 protected:
  struct Keys {
    std::string_view last_fill, first_given, start_daily, claimed, active_reward;
    bool has_button;  // the daily copy's button; the hourly copy only changes its label
  };
  explicit DailyRewardScript(const Keys& keys, int period_hours);

 private:
  Keys keys_;

  bool offer_is_due() const;
  void count();
  void offer();
};

}  // namespace hb
