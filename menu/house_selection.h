// The house-selection panel: a carousel of the fifteen house cards, one centred at a time,
// moved with a left and a right button. Robbed houses show their robbed picture, the next
// house to rob has its play button, later houses are locked. A play button checks that the
// tool its house needs has been bought, then starts the house through the energy gate or
// points the player at the shop button; with no energy left, a button offers one bar for a
// rewarded video. On the panel's object; each card carries an AnimationChecker.
// May touch: the cards, their animators, pictures, locks, robbed pictures and play buttons,
// the carousel and back buttons, the shop button (its animator and source) and pointer, the
// energy button, the energy gate, the menu controller's click sound, the advert seam, the
// video-reward payer and the Prefs ("RobbedHouses", "CurrentEnergy", "ShopItem"+n, "SFX").
#pragma once

#include <string>
#include <vector>

#include "ads/reward_payout.h"
#include "menu/animation_checker.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/button.h"

namespace hb {

class HouseSelection : public ads::RewardedEnergyOffer {
 public:
  Ref<ui::Button> leftBtn;
  Ref<ui::Button> rightBtn;
  Ref<ui::Button> backBtn;
  Ref<Object> new_Game;
  std::vector<Ref<Object>> totalLevels;   // card i is house i + 1
  std::vector<Ref<Object>> locks;
  std::vector<Ref<Object>> robbedLevels;
  std::vector<Ref<Object>> continueBtns;  // each passes its house's equipment word
  Ref<Object> buyBtn;
  Ref<Object> pointer;
  Ref<Object> leftOffPosition;
  // Our own: the panel's hint, and the note that replaces it once every house is robbed (the
  // cards then offer nothing to play; a new game starts them over).
  Ref<Object> playHint;
  Ref<Object> allRobbedHint;

  void on_enable() override;
  void update() override;

  void Left();
  void Right();
  void CheckEquipment(const std::string& equipmentName);
  void back();
  void ResetLevelNumber();
  void ShowEnergyRewardedVideo();
  void Rewarded_Energy();

  Sequence EnableAndDisableLevels(int levelNum);
  Sequence updateLevelStatus();
  Sequence PointerHandlerRoutine();
  void ActivateRobbedImage();

  int level_num() const { return Level_Num; }

 private:
  int Level_Num = 0;  // the centred card

  int card_count() const { return static_cast<int>(totalLevels.size()); }
  AnimationChecker* checker(int card) const;
  void play(int card, const char* state_name);
  void park_left(int card);
  void set_play_interactable(int card, bool interactable);
  void move(int step);
};

}  // namespace hb
