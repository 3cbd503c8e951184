#include "house/outcomes/time_manager.h"

#include "platform/ui/colour_cue.h"

#include <cstdio>

#include "ads/ad_seam.h"
#include "ads/reward_payout.h"
#include "house/outcomes/collection_manager.h"
#include "house/outcomes/result_screens.h"
#include "house/player/game_controller.h"
#include "house/player/gameplay_ui_controller.h"
#include "platform/core/shown.h"
#include "platform/core/world.h"
#include "state/design_events.h"
#include "state/city_mode_link.h"
#include "state/common_info.h"
#include "state/game_manager.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

constexpr float kWarningSeconds = 20.0f;
// Below this the warning loop stops, so it does not sound over the luck chance or the fail screen.
constexpr float kWarningEndSeconds = 1.0f;
constexpr double kLuckChanceSeconds = 5.0;
constexpr float kExtraTimeSeconds = 40.0f;
constexpr double kFailScreenDelay = 2.0;
constexpr Color kWarningColor{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// ---------------------------------------------------------------- life

void TimeManager::created() {
  instance = this;
  // Play begins only when the HUD says so; until then the clock stands still.
  GameManager::gameStart = false;
}

void TimeManager::update() {
  if (!GameManager::gameStart && !city_mode()) return;
  if (!(Timer > 0)) {
    if (!gameFailCalled) {
      gameFailCalled = true;
      if (city_mode()) {
        Game_Fail_city();
      } else {
        Game_Fail();
      }
    }
    return;
  }
  show_time();
  count_down(time().delta_time);
}

void TimeManager::show_time() {
  const int s = static_cast<int>(Timer);
  minutes = s / 60;
  seconds = s % 60;
  if (!TimerText) return;
  char text[32];
  // The warning's red has a shape beside it for players who cannot see red.
  const char* format = warned && ui::colour_cues_on(world()) ? "! %02d:%02d !" : "%02d:%02d";
  std::snprintf(text, sizeof text, format, minutes, seconds);
  TimerText->text = text;
}

void TimeManager::count_down(float dt) {
  Timer -= dt;
  if (Timer < kWarningSeconds && !warned) {
    warned = true;
    if (sfx_on(prefs())) set_shown(warning_source, true);
    if (Timer_animator) Timer_animator->set_enabled(true);
    if (TimerText) TimerText->color = kWarningColor;
  } else if (Timer < kWarningEndSeconds) {
    set_shown(warning_source, false);
  }
}

// ---------------------------------------------------------------- failure

void TimeManager::Game_Fail() { fail(); }

// City mode fails the same way; the city controller decides which of the two is called.
void TimeManager::Game_Fail_city() { fail(); }

void TimeManager::fail() {
  // A won house is not lost to a detector or to the clock (the city has no such win).
  if (!city_mode() && house_won(world())) return;
  if (chanceGiven) {
    GameManager::gameStart = false;
    // Two detectors may report their catch in the same frame (two dogs, a dog and the
    // clock), and both screens would then be due together: one loss, one screen, one event.
    if (fail_screen_due_) return;
    fail_screen_due_ = true;
    invoke([this] { Show_FialScreen(); }, kFailScreenDelay);
    return;
  }
  chanceGiven = true;
  start_sequence(LuckChanceRoutine());
}

Sequence TimeManager::LuckChanceRoutine() {
  if (CityModeLink* city = CityModeLink::cityModeGameController_Instance.get()) city->ObjectHide_Show(false);
  set_shown(rewardedVideoPanel, true);
  co_await wait_game(kLuckChanceSeconds);
  set_shown(rewardedVideoPanel, false);
  // Still pending means the time is up and no video paid for more.
  if (gameFailCalled) {
    if (city_mode()) {
      Game_Fail_city();
    } else {
      Game_Fail();
    }
  }
}

// ---------------------------------------------------------------- the luck chance's video

void TimeManager::ShowRewardedVideo() {
  if (!network_and_ads_ready(world())) {
    set_shown(no_Internet_Panel, true);
    return;
  }
  extraTime = true;
  ads::show_rewarded_video();
}

void TimeManager::GiveExtraTime() {
  world().set_time_scale(1);
  set_shown(rewardedVideoPanel, false);
  Timer = kExtraTimeSeconds;
  if (CityModeLink* city = CityModeLink::cityModeGameController_Instance.get()) city->ObjectHide_Show(true);
  gameFailCalled = false;
}

void TimeManager::Reward_Collect() { ads::reward_collect(world()); }

// ---------------------------------------------------------------- the fail screen

void TimeManager::Show_FialScreen() {
  CityModeLink* city = CityModeLink::cityModeGameController_Instance.get();
  if (!city && house_won(world())) return;
  hide_marker_canvas(world());
  if (city) {
    city->ObjectHide_Show(false);
  } else {
    show_loss_reason(reason_label, gameFailCalled ? LossReason::time : loss_reason);
    if (CollectionManager* loot = CollectionManager::instance.get()) loot->Asign_Text();
    if (Game_controller* player = Game_controller::Instance.get()) set_shown(player->shopPanel, false);
  }
  set_shown(failScreen, true);
  for (const Ref<Object>& object : objectsHideWhenOver) set_shown(object, false);
  if (city) {
    show_city_fail(*city);
    return;
  }
  hide_house_play();
  play_own_jingle(*this);
  offer_result_adverts();
  send_design_event(world(), DesignEvent::HouseModeLevelFailed, house_number_for_analytics(prefs()));
  world().set_time_scale(0);
}

void TimeManager::show_city_fail(CityModeLink& city) {
  city.disable_gameplay_music();
  city.StoplevelSounds();
  if (network_and_ads_ready(world())) {
    city.ShowAds(false);
    city.ShowRecBanner();
  }
  send_design_event(world(), DesignEvent::CityModeLevelFailed, CommonInfo::LEVEL_LOAD + 1);
  world().set_time_scale(0);
  is_failed = true;
}

void TimeManager::hide_house_play() {
  if (auto* hud = world().find_first<GamePlay_UiController>(); hud && !hud->gameplay_panels.empty()) {
    set_shown(hud->gameplay_panels[0], false);
  }
  if (Game_controller* player = Game_controller::Instance.get()) player->Idle();
  hide_named_object(world(), kWhiteHatsName);
}

void TimeManager::offer_result_adverts() {
  if (!network_and_ads_ready(world())) return;
  if (auto* hud = world().find_first<GamePlay_UiController>()) {
    hud->showAds();
    hud->ShowRecBanner();
  }
}

// The city controller's stored instance is set exactly while a city scene runs.
bool TimeManager::city_mode() const { return CityModeLink::city_mode(); }

}  // namespace hb
