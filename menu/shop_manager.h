// The tool shop: the five tools of the catalogue, each bought once with cash or with coins,
// and a buy-everything button for coins. Labels show each price until the tool is owned,
// then "PURCAHSED". Failures go through the menu's toast; a successful purchase sends its
// design event. One per menu scene; its instance is stored when it is created.
// May touch: its buttons, labels, balance texts, sounds, message panel, buy-everything
// button and coin panel, the menu controller (toast, inventory, cash texts), the analytics
// seam, the log and the Prefs ("Cash", "Coins", "ShopItem"+n, "ItemAdopted", "BuyAll", "SFX").
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"

namespace hb {

class MenuController;

class ShopManager : public Component {
 public:
  static inline Ref<ShopManager> instance;

  Ref<MenuController> aMenuController;
  std::vector<int> cashPrices;
  std::vector<Ref<Object>> cashBtns;     // the price label is child 1's child 0
  std::vector<int> coinPrices;
  std::vector<Ref<Object>> coinButtons;  // the same layout
  Ref<ui::Text> totalCoins;
  std::vector<Ref<ui::Text>> totalCoinsShop;
  Ref<ui::Text> shopCash;
  Ref<AudioSource> play_puchased_success_sound;
  Ref<AudioSource> play_puchased_fail_sound;
  Ref<Object> displayMsg;
  Ref<Object> buyAll;
  Ref<Object> addBarPanel;

  void created() override;
  void start() override;
  void update() override;

  void cashPurchasedBtnClicked(int itemNo);
  void coinPurchasedBtnClicked(int itemNo);
  void BuyAll(int val);
  void Item_Purcahsed(int itemNo);
  void Bare_Hands_Set();
  void AsignCashes();
  void AsignCoins();
  void Change_States();

  Sequence DisplayMessageRoutine(std::string message);

 private:
  enum class Currency { cash, coins };
  void purchase(int itemNo, Currency currency);
  void notify(const std::string& message);
};

}  // namespace hb
