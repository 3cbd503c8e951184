/*
 * Turns valuables taken into money, labels and, at the target, a won house. Add_Cash drives it: it
 * adds the price to this level's take and to the wallet, refreshes the labels and enters
 * LevelCompleted once the take reaches targetCash. That step stores experience and progress,
 * clears the shared GameManager::gameStart flag so that it cannot pay twice, and schedules the
 * completed screen. The double-up works on the same collectedCash afterwards.
 */
#include "house/outcomes/collection_manager.h"

#include <string>

#include "ads/ad_seam.h"
#include "platform/core/object_copy.h"
#include "house/outcomes/result_screens.h"
#include "house/outcomes/time_manager.h"
#include "house/player/game_controller.h"
#include "house/player/gameplay_ui_controller.h"
#include "platform/core/shown.h"
#include "state/add_cash_splash_anim.h"
#include "platform/services/prefs.h"
#include "platform/core/world.h"
#include "state/design_events.h"
#include "state/game_manager.h"
#include "state/keys.h"
#include "state/scene_catalogue.h"
#include "state/template_holder.h"

namespace hb {

namespace {

constexpr double kCompletedScreenDelay = 2.0;

void set_text(const Ref<ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// The wallet and experience only grow here; a damaged store near the top of the range must
// not wrap round to a debt.
void add_to(Prefs& prefs, std::string_view key, int amount, int fallback = 0) {
  // The sum is made in long long, so it cannot overflow int before saturate_int brings it back
  // into range.
  prefs.set_int(key, saturate_int(static_cast<long long>(prefs.get_int(key, fallback)) + amount));
}

}  // namespace

// ---------------------------------------------------------------- life

void CollectionManager::created() { instance = this; }

void CollectionManager::start() { Asign_Text(); }

// ---------------------------------------------------------------- loot

void CollectionManager::Add_Cash(int cash) {
  itemsCollectedCounter += 1;
  collectedCash = saturate_int(static_cast<long long>(collectedCash) + cash);
  // Banked at once: losing the house later does not take the loot back.
  add_to(prefs(), keys::kCash, cash);
  Spawn_CashSplash(cash);
  Asign_Text();
  // With a target of 100 and a take of 80, a price of 30 gives 110 and wins. Later calls get here
  // too, and LevelCompleted turns them away.
  if (collectedCash >= targetCash) LevelCompleted();
}

void CollectionManager::Asign_Text() {
  const std::string total_xp = std::to_string(prefs().get_int(keys::kXP));
  for (const Ref<ui::Text>& label : xp) set_text(label, total_xp);
  const std::string taken = std::to_string(itemsCollectedCounter);
  for (const Ref<ui::Text>& label : itemsCollected) set_text(label, taken);
  const std::string cash = std::to_string(collectedCash);
  for (std::size_t i = 0; i < cashText.size(); ++i) {
    // A take of 30 against a target of 100 reads "30/100" on the first label and "30" on the rest.
    set_text(cashText[i], i == 0 ? cash + "/" + std::to_string(targetCash) : cash);
  }
}

void CollectionManager::Spawn_CashSplash(int cash) {
  TemplateHolder* holder = TemplateHolder::Instance.get();
  // Without a template only the badge is lost; Add_Cash has already banked the money.
  if (!holder || !holder->cashPref) return;
  Object* badge = copy_object(*holder->cashPref, uiCashSplashParent.get());
  if (!badge) return;
  // The template stays switched off in the scene so that it never flies off and removes
  // itself; each copy is shown.
  badge->set_active(true);
  if (!badge->children().empty()) {
    if (auto* label = badge->children().front()->get_component<ui::Text>()) label->text = "+" + std::to_string(cash);
  }
  if (auto* anim = badge->get_component<AddCashSplashAnim>()) {
    // The destination has to be set before Aimate starts the badge.
    if (!cashText.empty() && cashText[0]) anim->pos = &cashText[0]->object();
    anim->Aimate();
  }
}

// ---------------------------------------------------------------- completion

void CollectionManager::LevelCompleted() {
  // Cleared below, so the valuables taken after the win only add cash.
  if (!GameManager::gameStart) return;
  level_completed_ = true;
  const int house = active_build_index(world());
  Prefs& store = prefs();
  add_to(store, keys::kXP, addXpOnLevelCompleted);
  if (store.get_int(keys::kRobbedHouses) < house) store.set_int(keys::kRobbedHouses, house);
  // Replaying an earlier house leaves the way forward where it was.
  const int next = store.get_int(keys::kCompletedLevel, kFirstHouse);
  // Progress moves one step at most: in house 3 a stored 3 becomes 4, while a stored 5 stays.
  if (next <= house) store.set_int(keys::kCompletedLevel, next + 1);
  GameManager::gameStart = false;
  hide_marker_canvas(world());
  invoke([this] { Show_CompletedScreen(); }, kCompletedScreenDelay);
  // Add_Cash refreshed the labels before the experience was paid, so they are written again.
  Asign_Text();
  send_design_event(world(), DesignEvent::HouseModeLevelCompleted,
                    store.get_int(keys::kCompletedLevel, kFirstHouse) - 1);
}

void CollectionManager::Show_CompletedScreen() {
  for (const Ref<Object>& object : objectHideWhenClear) set_shown(object, false);
  Game_controller* player = Game_controller::Instance.get();
  if (player) set_shown(player->shopPanel, false);
  set_shown(completedScreen, true);
  if (player) player->Idle();
  hide_named_object(world(), kWhiteHatsName);
  play_own_jingle(*this);
  if (TimeManager* timer = TimeManager::instance.get()) set_shown(timer->warning_source, false);
  // Only the adverts depend on this check, so it stays behind everything the completed screen
  // needs.
  if (!network_and_ads_ready(world())) return;
  if (auto* hud = world().find_first<GamePlay_UiController>()) {
    hud->showAds();
    hud->ShowRecBanner();
  }
}

// ---------------------------------------------------------------- the double-up video

void CollectionManager::Show_Rewarded_Video() {
  gameplay_rewarded_ad = true;
  if (auto* manager = world().find_first<GameManager>()) manager->btnClickedSound();
  ads::show_rewarded_video();
}

// The take was banked once as it was collected, so adding it again doubles it. The wallet must be
// paid before collectedCash is doubled: a take of 120 adds 120 and then shows 240, whereas the
// other order would add 240.
void CollectionManager::Double_Up_Coins() {
  add_to(prefs(), keys::kCash, collectedCash);
  collectedCash = saturate_int(2LL * collectedCash);
  set_shown(rewarded_btn, false);
  Asign_Text();
}

}  // namespace hb
