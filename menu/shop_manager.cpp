// Buying tools with cash or coins, and the shop's labels.
#include "menu/shop_manager.h"

#include <array>

#include "menu/menu_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"
#include "state/design_events.h"
#include "state/keys.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

// Sells tools for cash or coins and keeps the shop's labels in line with the saved preferences.
// Both click operations lead to purchase, which checks the tool number, the balance and ownership,
// writes the new balance and lets Item_Purcahsed mark the tool as owned and adopted. BuyAll does
// this for the five tools at one price in coins. The tool number indexes the prices, buttons,
// event tables and preference keys alike, so they must share one order. Each update rewrites the
// balances and the purchased marks from the preferences.
constexpr double kMessageTime = 2.0;  // real seconds
constexpr int kToolCount = 5;
const std::string kPurchased = "PURCAHSED";

constexpr std::array<DesignEvent, kToolCount> kCashEvents{
    DesignEvent::itemPurchased_ThroughCash_pickLock, DesignEvent::itemPurchased_ThroughCash_Lamp,
    DesignEvent::itemPurchased_ThroughCash_NightVision, DesignEvent::itemPurchased_ThroughCash_FlashLight,
    DesignEvent::itemPurchased_ThroughCash_Lighter};
constexpr std::array<DesignEvent, kToolCount> kCoinEvents{
    DesignEvent::itemPurchased_ThroughCoins_PickLock, DesignEvent::itemPurchased_ThroughCoins_Lamp,
    DesignEvent::itemPurchased_ThroughCoins_NightVision, DesignEvent::itemPurchased_ThroughCoins_flashLight,
    DesignEvent::itemPurchased_ThroughCoins_Lighter};

ui::Text* price_label(const Ref<Object>& button) {
  // The price text sits two levels down, as the first child of the button's second child; a button
  // built otherwise gives null and set_label leaves it alone.
  if (!button || button->children().size() < 2) return nullptr;
  const Object* holder = button->children()[1];
  if (holder->children().empty()) return nullptr;
  return holder->children()[0]->get_component<ui::Text>();
}

void set_label(const Ref<Object>& button, const std::string& value) {
  if (ui::Text* label = price_label(button)) label->text = value;
}

void set_text(const Ref<ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

int price_of(const std::vector<int>& prices, int itemNo) {
  // The caller must already have checked itemNo against the list, as purchase does.
  return prices[static_cast<std::size_t>(itemNo)];
}

}  // namespace

void ShopManager::created() { instance = this; }

void ShopManager::start() {
  AsignCashes();
  AsignCoins();
  // Comes after the prices, so that the purchased mark replaces the price on owned tools; the
  // other way round the prices would cover it.
  Change_States();
  if (prefs().get_int(keys::kBuyAll) == 1 && buyAll) buyAll->set_active(false);
}

void ShopManager::update() {
  const std::string coins = std::to_string(prefs().get_int(keys::kCoins));
  set_text(totalCoins, coins);
  for (const Ref<ui::Text>& text : totalCoinsShop) set_text(text, coins);
  set_text(shopCash, std::to_string(prefs().get_int(keys::kCash)));
  Change_States();
}

// ---------------------------------------------------------------- labels

void ShopManager::AsignCashes() {
  // Stops at the shorter list, so a button without a price keeps its text.
  for (std::size_t n = 0; n < cashBtns.size() && n < cashPrices.size(); ++n) {
    set_label(cashBtns[n], std::to_string(cashPrices[n]));
  }
}

void ShopManager::AsignCoins() {
  for (std::size_t n = 0; n < coinButtons.size() && n < coinPrices.size(); ++n) {
    set_label(coinButtons[n], std::to_string(coinPrices[n]));
  }
}

void ShopManager::Change_States() {
  for (std::size_t n = 0; n < cashBtns.size(); ++n) {
    // Ownership is stored per tool, not per currency, so buying with cash marks the coin button
    // too.
    if (prefs().get_int(keys::shop_item_key(static_cast<int>(n))) > 0) set_label(cashBtns[n], kPurchased);
  }
  for (std::size_t n = 0; n < coinButtons.size(); ++n) {
    if (prefs().get_int(keys::shop_item_key(static_cast<int>(n))) > 0) set_label(coinButtons[n], kPurchased);
  }
}

// ---------------------------------------------------------------- buying

void ShopManager::cashPurchasedBtnClicked(int itemNo) { purchase(itemNo, Currency::cash); }
void ShopManager::coinPurchasedBtnClicked(int itemNo) { purchase(itemNo, Currency::coins); }

void ShopManager::purchase(int itemNo, Currency currency) {
  const bool with_cash = currency == Currency::cash;
  const std::vector<int>& prices = with_cash ? cashPrices : coinPrices;
  // A button wired to a tool the shop has no price for does nothing.
  if (itemNo < 0 || itemNo >= kToolCount || itemNo >= static_cast<int>(prices.size())) return;
  const std::string_view wallet = with_cash ? keys::kCash : keys::kCoins;
  const int balance = prefs().get_int(wallet);
  const int price = price_of(prices, itemNo);
  const bool owned = prefs().get_int(keys::shop_item_key(itemNo)) != 0;
  AudioSource* sound = nullptr;
  if (balance < price || owned) {
    // Ownership is tested first, so an owned tool gets this message even when the balance is also
    // too low.
    if (owned) {
      notify("Already purchased");
    } else {
      notify("Don't Have Enough Money");
      if (with_cash) {
        // Short of cash, the player is taken to the inventory, where items can be sold for it;
        // short of coins, addBarPanel opens instead.
        if (aMenuController) aMenuController->Show_InventoryScreen();
      } else if (addBarPanel) {
        addBarPanel->set_active(true);
      }
    }
    sound = play_puchased_fail_sound.get();
  } else {
    prefs().set_int(wallet, balance - price);
    Item_Purcahsed(itemNo);
    if (aMenuController) aMenuController->Asign_Cash();
    send_design_event(world(), (with_cash ? kCashEvents : kCoinEvents)[static_cast<std::size_t>(itemNo)]);
    sound = play_puchased_success_sound.get();
  }
  if (sfx_on(prefs()) && sound) sound->play_one_shot(sound->clip);
}

void ShopManager::BuyAll(int val) {
  std::string message;
  const int coins = prefs().get_int(keys::kCoins);
  if (coins >= val) {
    prefs().set_int(keys::kCoins, coins - val);
    // Each call also adopts its tool, so number 4, the last, ends up adopted.
    for (int n = 0; n < kToolCount; ++n) Item_Purcahsed(n);
    prefs().set_int(keys::kBuyAll, 1);
    if (buyAll) buyAll->set_active(false);
    message = "Purchase succeed!";
  } else {
    message = "You do not have enough Coins!";
  }
  start_sequence(DisplayMessageRoutine(message));
}

// The message is taken by value because the routine outlives the caller's string: BuyAll returns
// while the wait is still running.
Sequence ShopManager::DisplayMessageRoutine(std::string message) {
  const Ref<Object> panel = displayMsg;
  if (!panel) co_return;
  panel->set_active(true);
  ui::Text* label = panel->get_component_in_children<ui::Text>(true);
  if (label) label->text = message;
  const Ref<ui::Text> text = label;
  co_await wait_real(kMessageTime);
  // Both references are tested again, as the objects may have changed during the wait.
  if (text) text->text.clear();
  if (panel) panel->set_active(false);
}

void ShopManager::Item_Purcahsed(int itemNo) {
  prefs().set_int(keys::shop_item_key(itemNo), 1);
  prefs().set_int(keys::kItemAdopted, itemNo);
  Change_States();
  log::info("purchased");
}

// -1 lies outside the tool numbers 0 to 4, so it stands for no tool.
void ShopManager::Bare_Hands_Set() { prefs().set_int(keys::kItemAdopted, -1); }

void ShopManager::notify(const std::string& message) {
  // Without a menu controller the message is dropped.
  if (aMenuController) start_sequence(aMenuController->notification_box_show_routine(message));
}

}  // namespace hb
