// The five video rewards, their cards and the cool-down clock.
#include "rewards/video_reward.h"

#include <string>

#include "ads/ad_seam.h"
#include "menu/menu_controller.h"
#include "platform/animation.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/device.h"
#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "rewards/energy_bars.h"
#include "rewards/reward_clock.h"
#include "state/design_events.h"
#include "state/keys.h"

namespace hb {

namespace {

// Runs a row of reward cards from one stored index, "Active_Reward": cards below it are taken, the
// card at it is next, and 5 means the set is done. A click only asks for a video; Get_Reward()
// later pays the card at the index, and advance() saves the next index and repaints. Reward_5()
// also lowers the stored energy through ReduceLife(), after which update() runs count_down() until
// the cool-down ends and the index returns to 0. The timer object's active flag tells whether the
// clock is counting.
constexpr int kCards = 5;
constexpr float kMarkerTime = 1.0f;
constexpr float kPopTime = 0.5f;
constexpr float kBoxPictureTime = 2.0f;

// Null for a missing parent or an index past the end, so lookups can be chained, card to face to
// status, without a check between them.
Object* child(const Object* parent, std::size_t index) {
  if (!parent || index >= parent->children().size()) return nullptr;
  return parent->children()[index];
}

template <class T>
T* part(const Object* parent, std::size_t index) {
  Object* o = child(parent, index);
  return o ? o->get_component<T>() : nullptr;
}

// The amount label: on the button itself or on one of its children.
ui::Text* amount_label(Object* button) {
  if (!button) return nullptr;
  if (auto* t = button->get_component<ui::Text>()) return t;
  for (Object* c : button->children()) {
    if (auto* t = c->get_component<ui::Text>()) return t;
  }
  return nullptr;
}

void show(const Ref<Object>& o, bool shown) {
  if (o) o->set_active(shown);
}

void show_all(const std::vector<Ref<Object>>& list, bool shown) {
  for (const Ref<Object>& o : list) show(o, shown);
}

void set_interactable(Object* o, bool on) {
  if (auto* b = o ? o->get_component<ui::Button>() : nullptr) b->interactable = on;
}

// Gives null for an index outside the list, so a sprite list shorter than the row of cards leaves
// a picture without a sprite instead of reading past the end.
template <class T>
std::shared_ptr<const ui::Sprite> at(const std::vector<T>& list, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace

void VideoReward::created() {
  instance = this;
  ads::set_video_reward(*this, *this);
}

void VideoReward::start() {
  label_cards();
  show_all(videoNoAvailable, false);
  paint_cards();
  const std::string stored = prefs().get_string(keys::kLastEnergyFillTime_RewardVideo);
  log::info("LastEnergyFillTime_RewardVideo:   " + stored);
  world().set_time_scale(1);
  // On a first run a full energy count and a start of now are saved here, so the reads below find
  // both.
  if (stored.empty()) {
    log::info("LastEnergyFillTime_RewardVideo: " + stored);
    energy = maxEnergies;
    reward_clock::store(world(), keys::kLastEnergyFillTime_RewardVideo, world().clock().now());
    prefs().set_int(keys::kEnergyBars_Reward_Video, energy);
    refresh_clock_display();
  }
  energy = prefs().get_int(keys::kEnergyBars_Reward_Video, maxEnergies);
  // Unreadable text (the region changed) restarts the cool-down from now; a start in the
  // future becomes now: the set is never locked for longer than one cool-down.
  lastEnergyFill = reward_clock::read_or_restart(world(), keys::kLastEnergyFillTime_RewardVideo);
  if (reward_clock::elapsed_seconds(world(), lastEnergyFill) >= totalEne * 3600.0) {
    if (energy > maxEnergies) energy = maxEnergies;
    prefs().set_int(keys::kEnergyBars_Reward_Video, energy);
  }
  refresh_clock_display();
}

void VideoReward::update() {
  const int stored = prefs().get_int(keys::kEnergyBars_Reward_Video, maxEnergies);
  // activeRewardN0 begins at 7 and is not loaded from the Prefs, so a cool-down begun earlier goes
  // on after a scene load. Within a set advance() gives it 1 to 4, which holds the countdown back
  // until the fifth card makes it 5.
  if (stored >= 0 && stored < maxEnergies && activeRewardN0 > 4) count_down();
}

void VideoReward::count_down() {
  // Done on each counting frame, so a clock set back while the menu is open is caught as well.
  reward_clock::not_after_now(world(), keys::kLastEnergyFillTime_RewardVideo, lastEnergyFill);
  timeSinceEnergyFill_update = reward_clock::elapsed_seconds(world(), lastEnergyFill);
  if (ui::Text* label = timer ? timer->get_component<ui::Text>() : nullptr) {
    label->text = reward_clock::countdown(hoursBetweenFill, timeSinceEnergyFill_update);
  }
  // The comparison is strict: at exactly 24 h (86400 s) the label shows 0:0:0 and the set reopens
  // on a later frame.
  if (timeSinceEnergyFill_update <= hoursBetweenFill * 3600.0) return;
  prefs().set_int(keys::kActive_Reward, 0);
  paint_cards();
  // Has to come before refresh_clock_display(), which reads the timer's active flag to choose what
  // else to show.
  show(timer, false);
  show_all(objectShowWithTimer, false);
  // One energy is given back however long the player was away, and the start moves to now rather
  // than on by one period.
  ++energy;
  prefs().set_int(keys::kEnergyBars_Reward_Video, energy);
  lastEnergyFill = world().clock().now();
  reward_clock::store(world(), keys::kLastEnergyFillTime_RewardVideo, lastEnergyFill);
  refresh_clock_display();
  if (prefs().get_int(keys::kEnergyBars_Reward_Video) > maxEnergies) {
    prefs().set_int(keys::kEnergyBars_Reward_Video, maxEnergies);
  }
}

void VideoReward::label_cards() {
  // The last card gets no amount: with five buttons i runs from 0 to 3. For a quantity of 1, card
  // 3 reads "1 Energy Bar".
  for (std::size_t i = 0; i + 1 < rewardBtns.size() && i < rewardQuantity.size(); ++i) {
    ui::Text* label = amount_label(child(rewardBtns[i].get(), 2));
    if (!label) continue;
    label->text = std::to_string(rewardQuantity[i]);
    if (i == 3) label->text += " Energy Bar";
  }
}

// With index 2, cards 0 and 1 get the tick, card 2 gets the active icon and the highlight, and all
// three show their claimed picture; cards 3 and 4 hide their status and show notClaimed. At index
// 5 all five are ticked and none is highlighted. Child 0 of a card is its face, holding picture,
// status and highlight in that order, and children 1 to 3 are the buttons, so the scene's child
// order must match these numbers.
void VideoReward::paint_cards() {
  const int a = prefs().get_int(keys::kActive_Reward);
  for (std::size_t n = 0; n < rewardBtns.size(); ++n) {
    Object* card = rewardBtns[n].get();
    if (!card) continue;
    const int i = static_cast<int>(n);
    Object* face = child(card, 0);
    Object* status = child(face, 1);
    Object* highlight = child(face, 2);
    ui::Image* picture = part<ui::Image>(face, 0);
    ui::Image* icon = status ? status->get_component<ui::Image>() : nullptr;
    if (status) status->set_active(i <= a);
    if (icon && i < a) icon->sprite = tick;
    if (icon && i == a) icon->sprite = active;
    if (highlight && i <= a) highlight->set_active(i == a);
    if (picture) picture->sprite = i <= a ? at(claimed, i == a ? a : i) : at(notClaimed, i);
    set_interactable(child(card, 1), i < a);
    set_interactable(child(card, 2), i <= a);
    set_interactable(child(card, 3), i <= a);
  }
}

// Pays nothing itself: the index stays where it is until the payout calls back, so a video that is
// not paid leaves the card current.
void VideoReward::Reward_Button_Clicked(int ch) {
  const int a = prefs().get_int(keys::kActive_Reward);
  MenuController* menu = aMenuController.get();
  if (menu) menu->PlayBtnClickedSound();
  if (ch == a) {
    if (menu) menu->Give_Rewarded_Energy = true;
    const auto* device = world().service<Device>();
    if (device && device->network_reachable() && ads::ads_initialized()) {
      ads::show_rewarded_video();
    } else {
      show(no_Internet_Panel, true);
    }
    return;
  }
  // With index 2, a click on card 3 is "Not Ready" and one on card 1 is "Already Given".
  if (menu) menu->start_sequence(menu->notification_box_show_routine(a < ch ? "Reward Not Ready!" : "Reward Already Given!"));
}

// Chooses by the stored index, not by the card clicked. Each case moves the index on within the
// same call, so a card is not paid twice in one set.
void VideoReward::Get_Reward() {
  switch (prefs().get_int(keys::kActive_Reward)) {
    case 0: Reward_1(); break;
    case 1: Reward_2(); break;
    case 2: Reward_3(); break;
    case 3: Reward_4(); break;
    case 4: Reward_5(); break;
    default: break;  // the set is taken: nothing more until the cool-down ends
  }
}

// A missing menu or quantity skips the cash, yet the card still counts as taken. Reward_2() and
// Reward_3() keep the same rule with their own entries.
void VideoReward::Reward_1() {
  send_design_event(world(), DesignEvent::FreeVideoReward_1);
  if (aMenuController && !rewardQuantity.empty()) aMenuController->Add_Cash(rewardQuantity[0]);
  advance();
}

void VideoReward::Reward_2() {
  send_design_event(world(), DesignEvent::FreeVideoReward_2);
  if (aMenuController && rewardQuantity.size() > 1) aMenuController->Add_XP(rewardQuantity[1]);
  advance();
}

void VideoReward::Reward_3() {
  send_design_event(world(), DesignEvent::FreeVideoReward_3);
  if (aMenuController && rewardQuantity.size() > 2) aMenuController->Add_Cash(rewardQuantity[2]);
  advance();
}

void VideoReward::Reward_4() {
  // The house selection's energy video pays here too: only the card's own video counts as
  // the fourth free reward, but either moves the current card on.
  if (prefs().get_int(keys::kActive_Reward) == 3) send_design_event(world(), DesignEvent::FreeVideoReward_4);
  add_energy_bar();
  advance();
}

void VideoReward::Reward_5() {
  send_design_event(world(), DesignEvent::FreeVideoReward_5);
  // Moves activeRewardN0 to 5 when the fifth card is current; update() needs it above 4 before it
  // will run the cool-down that ReduceLife() starts.
  advance();
  ReduceLife();
  if (aMenuController) aMenuController->Show_BoxReward_VideoScreen();
}

// Pays the same bar as Reward_4() but sends no design event.
void VideoReward::Reward() {
  add_energy_bar();
  advance();
}

// Adds to the stored meter with no upper limit here, then redraws the bars if the scene has them.
void VideoReward::add_energy_bar() {
  prefs().add_int(keys::kCurrentEnergy, 1);
  if (energyBars* bars = world().find_first<energyBars>()) bars->UpdateEnergyBars();
}

// Starts from the stored index and copies the result to activeRewardN0, so the saved and the live
// value agree before the cards are painted.
void VideoReward::advance() {
  const int next = prefs().get_int(keys::kActive_Reward) + 1;
  prefs().set_int(keys::kActive_Reward, next);
  activeRewardN0 = next;
  paint_cards();
}

void VideoReward::ReduceLife() {
  const int stored = prefs().get_int(keys::kEnergyBars_Reward_Video, maxEnergies);
  // Only the first energy taken from a full count sets the start; with a larger maxEnergies, later
  // ones leave the running cool-down as it is. With the default of 1, the count goes from 1 to 0
  // and 24 hours begin now.
  if (stored >= maxEnergies) {
    lastEnergyFill = world().clock().now();
    reward_clock::store(world(), keys::kLastEnergyFillTime_RewardVideo, lastEnergyFill);
  }
  if (stored > 0) {
    prefs().set_int(keys::kEnergyBars_Reward_Video, stored - 1);
    energy = stored - 1;
    show(timer, true);
    show_all(objectShowWithTimer, true);
    refresh_clock_display();
  }
}

// A full count hides the timer first; below that the timer stays as the caller left it. The other
// objects then follow its flag, so callers must show or hide it before calling. Animators run only
// while nothing is counting.
void VideoReward::refresh_clock_display() {
  if (prefs().get_int(keys::kEnergyBars_Reward_Video, maxEnergies) >= maxEnergies) {
    show(timer, false);
    show_all(objectShowWithTimer, false);
  }
  const bool counting = timer && timer->active_self();
  for (const Ref<Object>& o : animatedObjectsOnOnlyRewardAvailable) {
    if (Animator* animator = o ? o->get_component<Animator>() : nullptr) animator->set_enabled(!counting);
  }
  show_all(objectsShowAndHidWithTimer, counting);
  show_all(objectsShow_ifTimerHide, !counting);
}

void VideoReward::Show_VideoRewardMenu() { show(videoRewardMenu, true); }
void VideoReward::Hide_VideoRewardMenu() { show(videoRewardMenu, false); }

void VideoReward::videoNot_Available() {
  const int a = prefs().get_int(keys::kActive_Reward);
  // Once the set is done the index is 5 or more, so no card is marked.
  if (a >= 0 && a < kCards && static_cast<std::size_t>(a) < videoNoAvailable.size()) {
    show(videoNoAvailable[static_cast<std::size_t>(a)], true);
  }
  start_sequence(hide_markers_later());
}

Sequence VideoReward::hide_markers_later() {
  co_await wait_game(kMarkerTime);
  show_all(videoNoAvailable, false);
}

void VideoReward::Show_Pop() {
  show(popUp, true);
  start_sequence(hide_pop_later());
}

Sequence VideoReward::hide_pop_later() {
  co_await wait_game(kPopTime);
  show(popUp, false);
}

void VideoReward::Change_ImageSprites() {
  if (rewardBoxesSprites.size() < 2) return;
  show(rewardBoxesSprites[0], false);
  show(rewardBoxesSprites[1], true);
  start_sequence(restore_box_later());
}

Sequence VideoReward::restore_box_later() {
  co_await wait_game(kBoxPictureTime);
  // The list is public and may have changed during the wait, so its size is tested again.
  if (rewardBoxesSprites.size() < 2) co_return;
  show(rewardBoxesSprites[0], true);
  show(rewardBoxesSprites[1], false);
}

void VideoReward::Reward_Collect() { ads::reward_collect(world()); }

}  // namespace hb
