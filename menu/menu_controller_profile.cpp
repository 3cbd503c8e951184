// The main menu's player-facing operations: creating the profile, rank and experience, the
// animated experience bar, the inventory and selling, the box reward and the menu's rewarded
// videos. The navigation half of the component is in menu_controller.cpp.
#include <algorithm>
#include <charconv>
#include <string>

#include "ads/ad_seam.h"
#include "menu/menu_controller.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "state/keys.h"

namespace hb {

namespace {

// Keeps the player's progress in the saved preferences and draws the menu's labels from it. A
// sale, a box reward or an experience gain first changes the stored numbers, then calls
// Set_States, which works out the rank, the bar's share, the item counts and the cash texts again.
// Selling runs over several calls that share clickedItem, ReduceQuantity and the total's label:
// OnItemClicked fills them, the plus and minus buttons adjust them and sellBtnClicked uses them
// up. The video operations raise a flag before asking for an ad, and the matching reward operation
// drops it.
constexpr int kXpPerRank = 25;
constexpr int kTopRank = 100;
constexpr int kCoinsPerVideo = 5;
constexpr int kDeveloperCash = 1000;
constexpr double kBarStartDelay = 0.5;   // game seconds
constexpr double kBarStepWait = 0.001;   // game seconds: in practice one frame
constexpr float kBarStepShare = 0.01f;   // of the target, per step
constexpr std::string_view kBoxRewardEvent = "DailyRewardClaimed";
constexpr const char* kNoInternetScreen = "NoInternet";

void set_text(const Ref<ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void set_texts(const std::vector<Ref<ui::Text>>& texts, const std::string& value) {
  for (const Ref<ui::Text>& text : texts) set_text(text, value);
}

// The entry's picture (child 0) and count label (child 1).
ui::Image* entry_picture(const Ref<Object>& entry) {
  if (!entry || entry->children().empty()) return nullptr;
  return entry->children()[0]->get_component<ui::Image>();
}

ui::Text* entry_count(const Ref<Object>& entry) {
  // The count label is the second child, so an entry with fewer than two children gives null;
  // callers test the result before writing.
  if (!entry || entry->children().size() < 2) return nullptr;
  return entry->children()[1]->get_component<ui::Text>();
}

// The sell button and every button below it follow the one switch.
void set_buttons_interactable(const Object& root, bool interactable) {
  for (ui::Button* button : root.get_components<ui::Button>()) button->interactable = interactable;
  for (const Object* child : root.children()) set_buttons_interactable(*child, interactable);
}

}  // namespace

// ---------------------------------------------------------------- profile

void MenuController::SelectAvatar(int avatarNo) {
  // Repaints all the buttons, so the earlier choice loses its selected sprite. The choice lives
  // only in selectedAvatar until save_profile stores it.
  for (std::size_t i = 0; i < avatarSelectionBtns.size(); ++i) {
    if (!avatarSelectionBtns[i]) continue;
    avatarSelectionBtns[i]->sprite = static_cast<int>(i) == avatarNo ? avatarSelectedSprite : avatarNotSelectedSprite;
  }
  selectedAvatar = avatarNo;
}

void MenuController::Continue_NameAndAvatar() { save_profile(nameText ? nameText->text : std::string()); }

void MenuController::PlayAsGuest() { save_profile("Guest"); }

// The first-time mark is written last, after the labels are refreshed and the main screen is
// shown, so code running during those calls still finds the earlier value.
void MenuController::save_profile(const std::string& name) {
  prefs().set_string(keys::kNameOfPlayer, name);
  prefs().set_int(keys::kSelectedAvatar, selectedAvatar);
  Set_States();
  Show_MainScreen();
  prefs().set_int(keys::kFirstTime, 1);
}

// ---------------------------------------------------------------- states

int MenuController::rank_for(int xp) { return std::clamp(xp / kXpPerRank + 1, 1, kTopRank); }

float MenuController::rank_fill_for(int xp) {
  // An xp of 60 leaves 10, so the bar stands at 0.4 while rank_for gives 60 / 25 + 1 = 3. Adding
  // kXpPerRank before the second remainder keeps a negative total in 0 to 24: -5 becomes 20.
  const int into_rank = ((xp % kXpPerRank) + kXpPerRank) % kXpPerRank;
  return static_cast<float>(into_rank) / static_cast<float>(kXpPerRank);
}

void MenuController::Set_States() {
  const int xp = prefs().get_int(keys::kXP);
  set_texts(robbedHouses, std::to_string(prefs().get_int(keys::kRobbedHouses)));
  set_texts(xpTexts, std::to_string(xp));
  rank = rank_for(xp);
  // Kept in a member because xp_fill_up_routine takes it as its target; run Set_States before
  // starting that animation.
  Xp_for_Fill_up_rankbar = rank_fill_for(xp);
  if (rankBar) rankBar->set_fill_amount(Xp_for_Fill_up_rankbar);
  set_texts(rankText, std::to_string(rank));
  Asign_Cash();
  long long total = 0;
  for (std::size_t n = 0; n < allInventries.size(); ++n) {
    // The position in allInventries is also the item number in the preference key, so the list's
    // order matters. An unset entry still counts towards the total.
    const int count = owned(static_cast<int>(n));
    if (ui::Text* label = entry_count(allInventries[n])) label->text = "x " + std::to_string(count);
    total += count;
  }
  set_texts(totalItemsCollected, std::to_string(total));
}

void MenuController::Asign_Cash() { set_texts(cashes, std::to_string(prefs().get_int(keys::kCash))); }

void MenuController::Add_XP(int xpQuan) {
  // Stored first, since Set_States reads the total back from the preferences.
  prefs().add_int(keys::kXP, xpQuan);
  Set_States();
}

void MenuController::Add_Cash(int cashQuan) {
  prefs().add_int(keys::kCash, cashQuan);
  Set_States();
}

void MenuController::xp_fill_up_func() { start_sequence(xp_fill_up_routine()); }

Sequence MenuController::xp_fill_up_routine() {
  // Copied once, so a Set_States call during the animation does not move the goal.
  const float target = Xp_for_Fill_up_rankbar;
  if (!xp_fill_up) co_return;
  const Ref<ui::Image> bar = xp_fill_up;
  bar->set_fill_amount(0);
  co_await wait_game(kBarStartDelay);
  // An empty target would never be passed; the bar simply stays empty.
  while (bar && target > 0 && bar->fill_amount < target) {
    // A step is a hundredth of the target, so a bar takes about 100 steps however full it ends: a
    // target of 0.5 grows by 0.005 a step.
    bar->set_fill_amount(bar->fill_amount + target * kBarStepShare);
    log::info("in fill up");
    co_await wait_game(kBarStepWait);
  }
}

// ---------------------------------------------------------------- inventory

int MenuController::owned(int item) const { return prefs().get_int(keys::item_key(item)); }

void MenuController::OnItemClicked(int itemNo) {
  const int count = owned(itemNo);
  // A negative number becomes a huge unsigned one, so the size checks below turn it away as well.
  // An item without a price counts as 0.
  const auto entry = static_cast<std::size_t>(itemNo);
  if (inventoryItemImage && entry < allInventries.size()) {
    if (const ui::Image* picture = entry_picture(allInventries[entry])) inventoryItemImage->sprite = picture->sprite;
  }
  if (sellBtn) set_buttons_interactable(*sellBtn, count > 0);
  set_text(quantityText, std::to_string(count) + " / " + std::to_string(count));
  // The whole stock is picked to begin with: 4 owned at a price of 30 show "4 / 4" and "120".
  ReduceQuantity = count;
  const int price = entry < priceOfItems.size() ? priceOfItems[entry] : 0;
  set_text(totalCashToAddText, std::to_string(static_cast<long long>(count) * price));
  Show_Inventory_QuantityScreen();
  clickedItem = itemNo;
  PlayBtnClickedSound();
}

void MenuController::Minu_BtnClicked() {
  // One is the lowest amount that can be picked by hand; with nothing owned the quantity stays at
  // 0.
  if (ReduceQuantity <= 1) return;
  --ReduceQuantity;
  refresh_quantity_texts();
}

void MenuController::Plus_BtnClicked() {
  if (ReduceQuantity >= owned(clickedItem)) return;
  ++ReduceQuantity;
  refresh_quantity_texts();
}

// Run this after each change of ReduceQuantity, because sellBtnClicked takes the payment from the
// total's label.
void MenuController::refresh_quantity_texts() {
  const auto entry = static_cast<std::size_t>(clickedItem);
  const int price = entry < priceOfItems.size() ? priceOfItems[entry] : 0;
  set_text(quantityText, std::to_string(ReduceQuantity) + " /" + std::to_string(owned(clickedItem)));
  set_text(totalCashToAddText, std::to_string(static_cast<long long>(ReduceQuantity) * price));
}

void MenuController::sellBtnClicked() {
  const int selling = ReduceQuantity;
  prefs().add_int(keys::item_key(clickedItem), -selling);
  long long paid = 0;
  if (totalCashToAddText) {
    const std::string& shown = totalCashToAddText->text;
    // The label must begin with plain digits. If it does not parse, from_chars leaves paid at 0.
    std::from_chars(shown.data(), shown.data() + shown.size(), paid);
  }
  prefs().add_int(keys::kCash, paid);
  Asign_Cash();
  prefs().add_int(keys::kXP, static_cast<long long>(xpAddOnSingleItemSells) * selling);
  // Follows the stock change, so the screen shows what is left: selling 3 of 5 brings up "2 / 2".
  OnItemClicked(clickedItem);
  Set_States();
  PlayBtnClickedSound();
}

void MenuController::PlayAnimsSellingItems() {
  for (std::size_t n = 0; n < allInventries.size(); ++n) {
    log::info("setting animations");
    // Only entries with stock are animated.
    if (owned(static_cast<int>(n)) <= 0 || !allInventries[n]) continue;
    auto* clips = allInventries[n]->get_component<ClipPlayer>();
    if (clips && clips->clip) clips->play(clips->clip->name);
  }
}

void MenuController::ShowInentoryName(const std::string& name) { set_text(inventory_item_selling_heading, name); }

// ---------------------------------------------------------------- box reward

void MenuController::Asign_RandomReward() {
  Show_RandomRewardMenu();
  // The one number picks both the item's preference key and its picture in allInventries.
  const int r = random().range(0, keys::kItemKinds);
  prefs().add_int(keys::item_key(r), 1);
  const auto entry = static_cast<std::size_t>(r);
  if (rewardImage && entry < allInventries.size()) {
    if (const ui::Image* picture = entry_picture(allInventries[entry])) rewardImage->sprite = picture->sprite;
  }
  send_design_event(world(), kBoxRewardEvent);
  Set_States();
  PlayBtnClickedSound();
}

// ---------------------------------------------------------------- videos

void MenuController::GiveWatchVideoCoins() {
  // Raised before the request, so it is already set if the ad answers during the call.
  Video_Coins = true;
  PlayBtnClickedSound();
  ads::show_rewarded_video();
}

void MenuController::Reward_Video_Coins() {
  Video_Coins = false;
  // Set_States draws no coin label; ShopManager::update picks up the new balance.
  prefs().add_int(keys::kCoins, kCoinsPerVideo);
}

void MenuController::ShowEnergyRewardedVideo() {
  Give_Rewarded_Energy = true;
  ads::show_rewarded_video();
}

// The reward menu pays its current card once it exists in the scene; until then the flag
// simply drops, as a paid reward leaves it.
void MenuController::Rewarded_Energy() { Give_Rewarded_Energy = false; }

void MenuController::explain_no_video() {
  const auto* device = world().service<Device>();
  // Stays silent only when the device service exists, the network is reachable and a video is
  // ready; otherwise the screen appears.
  if (device && device->network_reachable() && ads::rewarded_video_ready()) return;
  Show_A_Screen_OnAnother(kNoInternetScreen);
}

void MenuController::Set_Temp_Cash() { prefs().set_int(keys::kCash, kDeveloperCash); }

}  // namespace hb
