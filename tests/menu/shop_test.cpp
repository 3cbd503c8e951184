// The tool shop on the shipped menu scene: price labels and "PURCAHSED", buying with cash and
// with coins (enough, exactly enough, too little, already owned), the purchase events name by
// name, buy-everything, the owned-tools list and the guide to the next tool.
#include <gtest/gtest.h>

#include "menu/item_selection.h"
#include "menu/shop_manager.h"
#include "tests/menu/menu_fixture.h"

namespace hb {
namespace {

using test::MenuScene;

// Both are object paths for at(): the part before the first slash names a root object of the
// world, the rest is looked up below it, so "Menu" must stay a root of the loaded scene.
const std::string kShop = "Menu/ShopMenu";
const std::string kToast = "Menu/Notification";
// Indexed by tool number, 0 to 4, like the ShopItem keys. The prices are typed in here instead of
// read from the scene, so a price changed there has to be changed here too.
constexpr int kCashPrices[] = {300, 150, 600, 400, 500};
constexpr int kCoinPrices[] = {15, 8, 30, 20, 25};

std::string tool(int n) { return kShop + "/Panel/Tools/Tool" + std::to_string(n); }

// The shop pointer stays null until open_shop has run. Building and destroying the scene both
// reset the menu's statics, which lets a test make a new Shop in each pass of a loop.
struct Shop : MenuScene {
  ShopManager* shop = nullptr;

  // Opens the menu and the shop, as the TOOL SHOP button does, after the caller set the store.
  Shop& open_shop() {
    // The order matters: the profile flag must be stored before the scene loads, the splash has to
    // play out before there is a menu to ask for the shop, and the frame lets the shop screen run
    // once before it is used.
    returning_player();
    open().Show_ShopScreen();
    engine.frame();
    shop = &get<ShopManager>(kShop);
    return *this;
  }
  std::string cash_label(int n) { return text(tool(n) + "/CashButton/Price/Label"); }
  std::string coin_label(int n) { return text(tool(n) + "/CoinButton/Price/Label"); }
  // A hidden toast reads as empty even if its label still holds an earlier message, so comparing
  // with "" means that no toast is up.
  std::string toast() { return shown(kToast) ? text(kToast + "/Text") : ""; }
};

TEST(ShopLabels, PricesShowUntilAToolIsOwnedThenPurcahsed) {
  Shop s;
  s.prefs().set_int("ShopItem1", 1);
  s.prefs().set_int("ShopItem3", 2);  // not written by the game, but counts as owned here
  s.open_shop();
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    const bool owned = n == 1 || n == 3;
    EXPECT_EQ(s.cash_label(n), owned ? "PURCAHSED" : std::to_string(kCashPrices[n]));
    EXPECT_EQ(s.coin_label(n), owned ? "PURCAHSED" : std::to_string(kCoinPrices[n]));
  }
}

// The stored 2 separates the two screens: the price labels treat any such tool as owned, while
// this list leaves ShopItem2 blank and marks only ShopItem0, which holds exactly 1.
TEST(ShopLabels, TheOwnedToolsListMarksOnlyKeysHoldingOne) {
  Shop s;
  s.prefs().set_int("ShopItem0", 1);
  s.prefs().set_int("ShopItem2", 2);
  s.returning_player();
  s.open().Show_Profile_screen();
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(s.text("Menu/Profile/Panel/Tools/Tool" + std::to_string(n) + "/State"), n == 0 ? "Purchased" : "") << n;
  }
}

// ---------------------------------------------------------------- buying

TEST(ShopBuying, EachToolBoughtWithExactlyItsPriceLeavesNothingAndSendsItsEvent) {
  // Names are compared letter for letter, and the two tables differ in capitals: pickLock and
  // FlashLight for cash, PickLock and flashLight for coins. Tidying one to match the other makes
  // the count 0.
  const char* cash_events[] = {"itemPurchased_ThroughCash_pickLock", "itemPurchased_ThroughCash_Lamp",
                               "itemPurchased_ThroughCash_NightVision", "itemPurchased_ThroughCash_FlashLight",
                               "itemPurchased_ThroughCash_Lighter"};
  const char* coin_events[] = {"itemPurchased_ThroughCoins_PickLock", "itemPurchased_ThroughCoins_Lamp",
                               "itemPurchased_ThroughCoins_NightVision", "itemPurchased_ThroughCoins_flashLight",
                               "itemPurchased_ThroughCoins_Lighter"};
  for (const bool coins : {false, true}) {
    for (int n = 0; n < 5; ++n) {
      SCOPED_TRACE(std::string(coins ? "coins, tool " : "cash, tool ") + std::to_string(n));
      // A new scene for each purchase keeps event counts, sounds and ItemAdopted from carrying
      // over to the next tool.
      Shop s;
      // Only the currency being spent is stored, at exactly the price. Tool 2 bought with cash
      // starts at 600 and must end at 0, which fails if the shop asks for more than the price.
      s.prefs().set_int(coins ? "Coins" : "Cash", coins ? kCoinPrices[n] : kCashPrices[n]);
      s.open_shop();
      coins ? s.shop->coinPurchasedBtnClicked(n) : s.shop->cashPurchasedBtnClicked(n);
      EXPECT_EQ(s.prefs().get_int(coins ? "Coins" : "Cash"), 0);
      EXPECT_EQ(s.prefs().get_int("ShopItem" + std::to_string(n)), 1);
      EXPECT_EQ(s.prefs().get_int("ItemAdopted"), n);
      EXPECT_EQ(s.events_named(coins ? coin_events[n] : cash_events[n]), 1);
      EXPECT_EQ(s.one_shots(kShop + "/Success"), 1);
      EXPECT_EQ(s.cash_label(n), "PURCAHSED");
      EXPECT_EQ(s.toast(), "");
    }
  }
}

TEST(ShopBuying, TooLittleCashOpensTheInventoryAndTooFewCoinsTheCoinOffer) {
  for (const bool coins : {false, true}) {
    SCOPED_TRACE(coins ? "coins" : "cash");
    Shop s;
    // Both balances are one short, 599 cash and 29 coins, so the refusal is tested at its edge and
    // either balance would show a wrong charge.
    s.prefs().set_int("Cash", kCashPrices[2] - 1);
    s.prefs().set_int("Coins", kCoinPrices[2] - 1);
    s.open_shop();
    coins ? s.shop->coinPurchasedBtnClicked(2) : s.shop->cashPurchasedBtnClicked(2);
    EXPECT_EQ(s.toast(), "Don't Have Enough Money");
    EXPECT_EQ(s.prefs().get_int("Cash"), kCashPrices[2] - 1);
    EXPECT_EQ(s.prefs().get_int("Coins"), kCoinPrices[2] - 1);
    // Asks for the key itself, since reading a number could not tell an absent key from a stored
    // 0: a refused purchase must write nothing.
    EXPECT_FALSE(s.prefs().has_key("ShopItem2"));
    EXPECT_EQ(s.shown("Menu/InventoryScreen"), !coins) << "loot can be sold for cash";
    EXPECT_EQ(s.shown("Menu/AddCoins"), coins);
    EXPECT_EQ(s.one_shots(kShop + "/Fail"), 1);
    // events_named gives -1 when there is no analytics log in memory, so a missing log makes this
    // sum -2 and fails instead of passing as no events.
    EXPECT_EQ(s.events_named("itemPurchased_ThroughCash_NightVision") + s.events_named("itemPurchased_ThroughCoins_NightVision"), 0);
  }
}

TEST(ShopBuying, AToolAlreadyOwnedIsNeverChargedAgain) {
  Shop s;
  s.prefs().set_int("ShopItem1", 1);
  s.prefs().set_int("Cash", 1000);
  s.prefs().set_int("Coins", 100);
  s.open_shop();
  s.shop->coinPurchasedBtnClicked(1);
  EXPECT_EQ(s.toast(), "Already purchased");
  EXPECT_EQ(s.prefs().get_int("Coins"), 100);
  // Both refusals show the same words, so the first toast is given time to go; a leftover one
  // could satisfy the second check by itself.
  s.seconds(1.6);
  s.shop->cashPurchasedBtnClicked(1);
  EXPECT_EQ(s.toast(), "Already purchased");
  EXPECT_EQ(s.prefs().get_int("Cash"), 1000);
  EXPECT_FALSE(s.shown("Menu/InventoryScreen"));
}

TEST(ShopBuying, SoundsFollowTheSoundSetting) {
  Shop s;
  s.prefs().set_int("SFX", 1);
  s.prefs().set_int("Cash", 1000);
  s.open_shop();
  s.shop->cashPurchasedBtnClicked(0);
  // The same tool again: the first click is a purchase that 1000 cash covers, the second meets an
  // owned tool, so both outcomes are heard, or here not heard, with SFX stored as 1.
  s.shop->cashPurchasedBtnClicked(0);
  EXPECT_EQ(s.one_shots(kShop + "/Success") + s.one_shots(kShop + "/Fail"), 0);
}

TEST(ShopBuying, BuyingEverythingCostsExactlyItsPriceInCoins) {
  struct Case {
    int coins;
    bool succeeds;
  };
  // 200 coins leave 120, 80 leave 0, and 79 are refused and stay 79. The price is the argument
  // given to BuyAll, not the sum of the single prices, which is 98.
  for (const Case c : {Case{200, true}, Case{80, true}, Case{79, false}}) {
    SCOPED_TRACE(c.coins);
    Shop s;
    s.prefs().set_int("Coins", c.coins);
    s.open_shop();
    s.shop->BuyAll(80);
    EXPECT_EQ(s.prefs().get_int("Coins"), c.succeeds ? c.coins - 80 : c.coins);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(s.prefs().get_int("ShopItem" + std::to_string(n)), c.succeeds ? 1 : 0) << n;
    // The default of -7 cannot be mistaken for a tool number, so it proves that a refusal left the
    // key unwritten. On success the key holds 4, the last tool.
    EXPECT_EQ(s.prefs().get_int("ItemAdopted", -7), c.succeeds ? 4 : -7);
    EXPECT_EQ(s.prefs().get_int("BuyAll"), c.succeeds ? 1 : 0);
    EXPECT_EQ(s.shown(kShop + "/Panel/BuyAll"), !c.succeeds);
    EXPECT_EQ(s.text(kShop + "/Panel/Message/Text"), c.succeeds ? "Purchase succeed!" : "You do not have enough Coins!");
    s.seconds(2.1);
    EXPECT_FALSE(s.shown(kShop + "/Panel/Message"));
  }
}

TEST(ShopBuying, TheBuyEverythingButtonStaysHiddenOnceUsed) {
  Shop s;
  s.prefs().set_int("BuyAll", 1);
  s.open_shop();
  EXPECT_FALSE(s.shown(kShop + "/Panel/BuyAll"));
}

// ---------------------------------------------------------------- the guide

TEST(ShopGuide, HighlightsTheToolWhoseIndexIsTheNumberOwned) {
  // The guide counts keys holding exactly 1. Two owned points at tool 2 with the first panel,
  // three at tool 3 with the second, and five wraps round to tool 0. A stored 2 is not counted, so
  // the last case stays at tool 2.
  struct Case {
    std::vector<std::pair<int, int>> owned;  // tool, stored value
    int highlighted;
    bool second_panel;
  };
  for (const Case& c : {Case{{}, 0, false}, Case{{{0, 1}, {1, 1}}, 2, false},
                        Case{{{0, 1}, {1, 1}, {2, 1}}, 3, true},
                        Case{{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}, 0, true},
                        Case{{{0, 1}, {1, 1}, {2, 2}}, 2, false}}) {
    SCOPED_TRACE(c.highlighted);
    Shop s;
    for (const auto& [n, value] : c.owned) s.prefs().set_int("ShopItem" + std::to_string(n), value);
    s.open_shop();
    for (int n = 0; n < 5; ++n) {
      const bool on = n == c.highlighted;
      // Reads the object's own flag, which does not depend on whether its parents are active; the
      // panels below are checked as the player would see them.
      EXPECT_EQ(s.at(tool(n) + "/Highlight").active_self(), on) << n;
      EXPECT_EQ(s.interactable(tool(n)), on) << n;
      EXPECT_EQ(s.get<Animator>(tool(n)).enabled(), on) << n;
      EXPECT_EQ(s.at(tool(n) + "/Pointer").active_self(), on) << n;
    }
    EXPECT_EQ(s.shown(kShop + "/Panel/GuideFirst"), !c.second_panel);
    EXPECT_EQ(s.shown(kShop + "/Panel/GuideSecond"), c.second_panel);
  }
}

TEST(ShopGuide, CountsAfreshEachTimeTheShopOpens) {
  Shop s;
  s.prefs().set_int("Cash", 1000);
  s.open_shop();
  s.shop->cashPurchasedBtnClicked(0);
  MenuController::instance->Hide_A_Screen("ShopMenu");
  // No frame runs between reopening and the checks, so the count has to be renewed by the time
  // this call returns. Tool 0 was bought, so the guide moves to tool 1.
  MenuController::instance->Show_ShopScreen();
  EXPECT_EQ(s.get<ItemSelection>(kShop).item_required(), 1);
  EXPECT_TRUE(s.at(tool(1) + "/Highlight").active_self());
}

}  // namespace
}  // namespace hb
