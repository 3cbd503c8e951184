// The level timer: counts a level's time down while it is in play, warns in the last 20
// seconds, and turns a failure (time up, a dog or a camera catching the player) into the
// one luck chance of the level (extra time for a video) or the fail screen. One per level
// scene, reached through its stored instance. Its process-wide flags outlive the scene so the
// city controller and the rewarded-video payout can read what the last fail screen did.
// May touch: the objects in its fields, the HUD, the player controller, the loot controller,
// the overlay canvas and "White_Hats" (found by name), the Prefs ("SFX", "CompletedLevel"),
// the time scale, the advert seam, the Device, the analytics seam; in a city scene the city
// controller's hide, sound and advert calls (through its link in state/).
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "house/outcomes/result_screens.h"
#include "platform/ui/text.h"

namespace hb {

class CityModeLink;

class TimeManager : public Component {
 public:
  // ---- fields, in scene order
  std::vector<Ref<Object>> objectsHideWhenOver;  // hidden when the fail screen shows
  Ref<Object> failScreen;
  Ref<Object> warning_source;  // a looping warning sound object, on in the last 20 seconds
  Ref<Animator> Timer_animator;  // enabled at the warning
  Ref<Object> rewardedVideoPanel;  // the luck-chance panel
  Ref<Object> no_Internet_Panel;
  // Set when a city level has failed; the city controller clears it.
  static inline bool is_failed = false;
  bool warned = false;
  // The timer of the scene created last; reads null once that scene is gone.
  static inline Ref<TimeManager> instance;
  bool gameFailCalled = false;  // the time ran out and a failure is pending
  bool chanceGiven = false;     // the luck chance of this level is used
  // The rewarded video now showing was asked for extra time.
  static inline bool extraTime = false;
  float Timer = 100;  // seconds left
  Ref<ui::Text> TimerText;
  int minutes = 0;  // as last shown
  int seconds = 0;
  Ref<ui::Text> reason_label;  // on the fail screen: why the house was lost
  // What a detector's catch reports (a dog or a camera says which before Game_Fail); the
  // clock running out always reports the time.
  LossReason loss_reason = LossReason::caught;

  // ---- life
  void created() override;
  void update() override;

  // ---- operations
  void Game_Fail();
  void Game_Fail_city();
  void ShowRewardedVideo();
  void GiveExtraTime();
  void Reward_Collect();

  // ---- timed sequences
  Sequence LuckChanceRoutine();

 private:
  void fail();
  void show_time();
  void count_down(float dt);
  void Show_FialScreen();
  void show_city_fail(CityModeLink& city);
  void hide_house_play();
  void offer_result_adverts();
  bool city_mode() const;
  bool fail_screen_due_ = false;  // a fail screen is scheduled or shown
};

}  // namespace hb
