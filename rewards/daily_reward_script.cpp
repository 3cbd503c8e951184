// The daily reward clock and button.
#include "rewards/daily_reward_script.h"

#include <string>

#include "menu/menu_controller.h"
#include "platform/animation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"
#include "rewards/reward_clock.h"
#include "state/keys.h"

namespace hb {

namespace {

constexpr std::string_view kClaimNow = "Claim Now";
constexpr std::string_view kAttentionState = "Daily Reward Btn Animation";

void click(World& world) {
  if (MenuController* menu = world.find_first<MenuController>()) menu->PlayBtnClickedSound();
}

}  // namespace

DailyRewardScript::DailyRewardScript()
    : DailyRewardScript({keys::kLastEnergyFillTime_RewardVideo1, keys::kFirstTimeRewardGiven, keys::kStartDailyTimer,
                         keys::kClaimed, keys::kActive_Reward, true},
                        24) {}

DailyRewardScript::DailyRewardScript(const Keys& keys, int period_hours)
    : hoursBetweenFill(period_hours), keys_(keys) {}

void DailyRewardScript::start() {
  const std::string stored = prefs().get_string(keys_.last_fill);
  log::info(std::string(keys_.last_fill) + ":     " + stored);
  world().set_time_scale(1);
  if (stored.empty()) log::info(std::string(keys_.last_fill) + ": " + stored);
  // Absent, empty, unreadable or future text all start the period afresh.
  lastEnergyFill = reward_clock::read_or_restart(world(), keys_.last_fill);
}

void DailyRewardScript::update() {
  if (prefs().get_int(keys_.first_given) == 1) {
    if (offer_is_due()) prefs().set_int(keys_.start_daily, 1);
    if (prefs().get_int(keys_.start_daily) == 0) {
      count();
      return;
    }
  }
  offer();
}

// The whole elapsed span against the period: the hours part of the span (0..23) would never
// reach a period of 24, and the daily offer would never come back after the first claim. A
// span of exactly the period has not ended it yet (the reset below waits for longer), so the
// offer waits too.
bool DailyRewardScript::offer_is_due() const {
  return timeSinceEnergyFill_update > hoursBetweenFill * 3600.0 && prefs().get_int(keys_.claimed) != 1;
}

void DailyRewardScript::count() {
  // A clock set back during the visit restarts the period rather than lengthen it.
  reward_clock::not_after_now(world(), keys_.last_fill, lastEnergyFill);
  timeSinceEnergyFill_update = reward_clock::elapsed_seconds(world(), lastEnergyFill);
  if (timer) timer->text = reward_clock::countdown(hoursBetweenFill, timeSinceEnergyFill_update);
  if (timeSinceEnergyFill_update > hoursBetweenFill * 3600.0) {
    prefs().set_int(keys_.active_reward, 0);
    lastEnergyFill = world().clock().now();
    reward_clock::store(world(), keys_.last_fill, lastEnergyFill);
    // The offer is stored with the period's end, not left to the next frame's look at the
    // span: a scene change in between (or a menu opened after the end) would lose it.
    if (prefs().get_int(keys_.claimed) != 1) prefs().set_int(keys_.start_daily, 1);
  }
  if (keys_.has_button && Reward_Btn) Reward_Btn->interactable = false;
  prefs().set_int(keys_.claimed, 0);
}

void DailyRewardScript::offer() {
  if (timer) timer->text = std::string(kClaimNow);
  if (!keys_.has_button || !Reward_Btn) return;
  Reward_Btn->interactable = true;
  if (reward_btn_animation_played) return;
  reward_btn_animation_played = true;
  if (Animator* animator = Reward_Btn->object().get_component<Animator>()) animator->play(kAttentionState);
}

void DailyRewardScript::Show_Reward_Box() {
  if (keys_.has_button && Box_reward_Panel) Box_reward_Panel->set_active(true);
  click(world());
}

void DailyRewardScript::Start_Timer() {
  if (keys_.has_button && !(Reward_Btn && Reward_Btn->interactable)) return;
  if (prefs().get_int(keys_.start_daily) == 1) prefs().set_int(keys_.start_daily, 0);
  prefs().set_int(keys_.claimed, 1);
  reward_btn_animation_played = false;
  if (prefs().get_int(keys_.first_given) == 0) prefs().set_int(keys_.first_given, 1);
}

}  // namespace hb
