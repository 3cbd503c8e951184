// The reward menu's five free rewards, one rewarded video each and in order: cash,
// experience, cash, one energy bar and the reward box. It paints the five cards, asks the
// advert controller for a video, pays the current card when the payout reports the video
// watched (exactly once: the card moves on with the payment), and after the fifth runs a
// 24-hour cool-down on the stored start before the set begins again. Its energy bar is also
// the house selection's free-energy video. One per menu scene, reached through `instance`.
// May touch: its scene objects and images, the menu controller (cash, experience, click
// sound, message box, box screen, Give_Rewarded_Energy), the play meter, the advert seam, the
// analytics seam, the time scale, the log, the Prefs ("Active_Reward",
// "EnergyBars_Reward_Video", "LastEnergyFillTime_RewardVideo", "CurrentEnergy") and the clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ads/reward_payout.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/services/clock.h"
#include "platform/ui/sprite.h"

namespace hb {

class MenuController;

class VideoReward : public Component, public ads::VideoRewardPayer {
 public:
  static inline Ref<VideoReward> instance;

  std::vector<int> rewardQuantity;
  Ref<MenuController> aMenuController;
  std::vector<Ref<Object>> rewardBtns;
  std::vector<std::shared_ptr<const ui::Sprite>> claimed;
  std::vector<std::shared_ptr<const ui::Sprite>> notClaimed;
  std::shared_ptr<const ui::Sprite> tick;
  std::shared_ptr<const ui::Sprite> active;
  std::vector<Ref<Object>> videoNoAvailable;
  Ref<Object> no_Internet_Panel;
  Ref<Object> videoRewardMenu;
  Ref<Object> timer;
  std::vector<Ref<Object>> objectShowWithTimer;
  std::vector<Ref<Object>> objectsShowAndHidWithTimer;
  std::vector<Ref<Object>> objectsShow_ifTimerHide;
  std::vector<Ref<Object>> animatedObjectsOnOnlyRewardAvailable;
  std::vector<Ref<Object>> rewardBoxesSprites;
  Ref<Object> popUp;
  int maxEnergies = 1;
  int hoursBetweenFill = 24;
  int totalEne = 9;
  int activeRewardN0 = 7;
  int energy = 0;
  LocalMoment lastEnergyFill;
  double timeSinceEnergyFill_update = 0;  // seconds

  void created() override;
  void start() override;
  void update() override;

  void Reward_Button_Clicked(int ch);
  void Get_Reward() override;
  void Reward_1();
  void Reward_2();
  void Reward_3();
  void Reward_4() override;
  void Reward_5();
  void Reward();
  void ReduceLife();
  void Show_VideoRewardMenu();
  void Hide_VideoRewardMenu();
  void videoNot_Available();
  void Show_Pop();
  void Change_ImageSprites();
  void Reward_Collect();

  // Paints every card for the current "Active_Reward".
  void paint_cards();

 private:
  void label_cards();
  void advance();
  void add_energy_bar();
  void refresh_clock_display();
  void count_down();
  Sequence hide_markers_later();
  Sequence hide_pop_later();
  Sequence restore_box_later();
};

}  // namespace hb
