// The loot controller of a house: every valuable taken pays its price into the wallet at once
// and flies a cash badge to the cash label; when this level's take reaches the house's target
// the house is won: experience, progress, the completed screen, and a video that can pay the
// take a second time. One per house scene, reached through its stored instance.
// May touch: the objects and labels in its fields, the template holder's cash template (copied
// under uiCashSplashParent), the player controller, the HUD, the level timer's warning object,
// the overlay canvas and "White_Hats" (found by name), the Prefs ("Cash", "XP", "RobbedHouses",
// "CompletedLevel", "SFX"), the advert seam, the Device, the analytics seam.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace hb {

class CollectionManager : public Component {
 public:
  // ---- fields, in scene order
  int addXpOnLevelCompleted = 25;
  std::vector<Ref<Object>> objectHideWhenClear;  // hidden when the completed screen opens
  std::vector<Ref<ui::Text>> itemsCollected;     // valuables taken in this level
  std::vector<Ref<ui::Text>> xp;                 // the player's total experience
  int itemsCollectedCounter = 0;
  Ref<Object> completedScreen;
  Ref<Object> uiCashSplashParent;  // the cash badges are made under it
  int targetCash = 100;            // the take that wins the house
  int collectedCash = 0;           // the take of this level
  Ref<Object> rewarded_btn;        // offers to double the take for a video
  bool gameplay_rewarded_ad = false;  // the video now showing was asked for by that button
  std::vector<Ref<ui::Text>> cashText;  // [0] "take/target", the others the take alone
  // The loot controller of the house created last; reads null once that house is gone.
  static inline Ref<CollectionManager> instance;

  // ---- life
  void created() override;
  void start() override;

  // ---- operations
  void Add_Cash(int cash);
  void Asign_Text();
  void Show_Rewarded_Video();
  void Double_Up_Coins();

  // The take reached the target while the house was in play: the house is won.
  bool level_completed() const { return level_completed_; }

 private:
  void Spawn_CashSplash(int cash);
  void LevelCompleted();
  void Show_CompletedScreen();

  bool level_completed_ = false;
};

}  // namespace hb
