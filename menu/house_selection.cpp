// The carousel of house cards and its tool check.
#include "menu/house_selection.h"

#include <algorithm>

#include "ads/ad_seam.h"
#include "menu/menu_controller.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/shown.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"
#include "platform/ui/image.h"
#include "rewards/energy_bars.h"
#include "state/keys.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

using State = AnimationChecker::State;

// Runs the house carousel from two sources: the robbed count in the prefs and the state kept in
// each card's AnimationChecker. on_enable parks the robbed cards and centres the next one, and
// move changes clips and states as the player browses. update derives locks, arrows and play
// buttons again each frame, so a change to those made elsewhere lasts only until the next update.
// EnableAndDisableLevels holds off touches after a change of card and then lets
// ActivateRobbedImage settle the robbed pictures.
constexpr double kCardInterval = 0.4;   // game seconds between two cards reappearing
constexpr double kHoldOff = 0.3;        // real seconds the carousel ignores touches
constexpr double kSettle = 0.2;         // real seconds before the robbed pictures settle
constexpr double kPointerDelay = 1.5;   // game seconds
constexpr double kPointerTime = 3.0;    // game seconds
constexpr int kDetailChildren = 3;      // a locked card hides its first three children

constexpr const char* kLeft = "LevelAnimationLeft";
constexpr const char* kLeftMost = "LevelAnimationLeftMost";
constexpr const char* kRight = "LevelAnimationRight";
constexpr const char* kRightMost = "LevelAnimationRightMost";
constexpr const char* kBuyAnimation = "buy btn Animation";

// Gives null for an index outside the list, which lets callers pass the neighbour of the first or
// last card without checking.
Object* at(const std::vector<Ref<Object>>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

bool shown(const Object* object) { return object && object->active_self(); }

ui::Image* picture(const Object* card) { return card ? card->get_component<ui::Image>() : nullptr; }

// Works on the image's raycast_target and not on interactable, because update rewrites the arrows'
// interactable every frame and would undo the block.
void touchable(const Ref<ui::Button>& button, bool on) {
  if (!button) return;
  if (auto* image = button->get_component<ui::Image>()) image->raycast_target = on;
}

int robbed(const Prefs& prefs) { return prefs.get_int(keys::kRobbedHouses); }

// The equipment word of a card whose house needs no tool.
constexpr std::string_view kNoTool;

}  // namespace

// ---------------------------------------------------------------- showing the panel

void HouseSelection::on_enable() {
  const int r = robbed(prefs());
  set_shown(new_Game.get(), r > 0);
  for (int i = 0; i < std::min(r, card_count()); ++i) {
    set_shown(at(totalLevels, i), false);
    park_left(i);
  }
  // With every house robbed there is no next card: the last one is centred and, like the
  // others, shows its robbed picture.
  Level_Num = std::clamp(r, 0, std::max(card_count() - 1, 0));
  // Has to follow the loop above, which marks the last card as parked when every house is robbed.
  if (AnimationChecker* c = checker(Level_Num)) c->state = State::rightState;
  start_sequence(EnableAndDisableLevels(Level_Num));
  start_sequence(updateLevelStatus());
  if (giveEnergyButton) giveEnergyButton->set_active(prefs().get_int(keys::kCurrentEnergy) == 0);
  const bool all_robbed = card_count() > 0 && r >= card_count();
  set_shown(playHint.get(), !all_robbed);
  set_shown(allRobbedHint.get(), all_robbed);
}

Sequence HouseSelection::updateLevelStatus() {
  const int r = robbed(prefs());
  // Brings back the robbed cards and the next one in turn: with 2 robbed, cards 0, 1 and 2 appear
  // at 0, 0.4 and 0.8 game seconds.
  for (int i = 0; i <= r && i < card_count(); ++i) {
    Object* card = at(totalLevels, i);
    if (card) {
      card->set_active(true);
      if (auto* animator = card->get_component<Animator>()) {
        animator->set_enabled(true);
        animator->play(kRight);
      }
    }
    co_await wait_game(kCardInterval);
  }
}

// ---------------------------------------------------------------- every frame

void HouseSelection::update() {
  const int count = card_count();
  Level_Num = std::clamp(Level_Num, 0, std::max(count - 1, 0));
  if (leftBtn) leftBtn->interactable = Level_Num > 0;
  if (rightBtn) rightBtn->interactable = Level_Num < count - 1;

  const int r = robbed(prefs());
  for (int i = 0; i < static_cast<int>(locks.size()); ++i) {
    // The next house to rob, index r, is unlocked along with those already robbed.
    if (i <= r) {
      set_shown(at(locks, i), false);
      continue;
    }
    set_shown(at(locks, i), true);
    Object* card = at(totalLevels, i);
    if (i == 0 || !card) continue;
    // The disabled picture is also what keeps a locked card's play button hidden in the loop
    // below.
    if (ui::Image* image = picture(card)) image->set_enabled(false);
    const auto& children = card->children();
    for (std::size_t k = 0; k < children.size() && k < kDetailChildren; ++k) children[k]->set_active(false);
  }

  for (int i = 0; i < static_cast<int>(continueBtns.size()); ++i) {
    const ui::Image* image = picture(at(totalLevels, i));
    const AnimationChecker* c = checker(i);
    // A card can be played only while its picture is on, it is centred and no robbed picture
    // covers it.
    const bool playable = image && image->enabled() && c && c->centred() && !shown(at(robbedLevels, i));
    set_shown(at(continueBtns, i), playable);
  }
}

// ---------------------------------------------------------------- the carousel

void HouseSelection::Left() { move(-1); }
void HouseSelection::Right() { move(+1); }

// Which clip each of the two cards plays, by the state of the centred one: the same table
// serves both directions with the clip names mirrored.
void HouseSelection::move(int step) {
  const int next = Level_Num + step;
  AnimationChecker* c = checker(Level_Num);
  AnimationChecker* n = checker(next);
  // At either end the neighbour has no checker, so the call changes nothing, not even Level_Num.
  if (!c || !n) return;
  const bool left = step < 0;
  const State s = c->state;
  // The usual case. Left from card 2 sends card 2 out with LevelAnimationLeftMost and brings card
  // 1 in with LevelAnimationLeft, whose state then counts as centred. Each clip is paired with its
  // state, since the other methods read the state and not the animator.
  if (s == State::leftState || s == State::rightState) {
    play(Level_Num, left ? kLeftMost : kRightMost);
    c->state = left ? State::leftMostState : State::rightMostState;
    play(next, left ? kLeft : kRight);
    n->state = left ? State::leftState : State::rightState;
  } else if (s == (left ? State::leftMostState : State::rightMostState)) {
    play(Level_Num, left ? kRight : kLeft);
    c->state = left ? State::rightState : State::leftState;
    play(next, left ? kRightMost : kLeftMost);
    n->state = left ? State::rightMostState : State::leftMostState;
  } else {
    play(Level_Num, left ? kLeft : kRight);
    c->state = left ? State::leftState : State::rightState;
    play(next, left ? kLeftMost : kRightMost);
    n->state = left ? State::leftMostState : State::rightMostState;
  }
  // The card that moves away no longer wears its robbed picture.
  set_shown(at(robbedLevels, Level_Num), false);
  Level_Num = next;
  start_sequence(EnableAndDisableLevels(Level_Num));
  if (MenuController* menu = MenuController::instance.get()) menu->PlayBtnClickedSound();
}

Sequence HouseSelection::EnableAndDisableLevels(int levelNum) {
  touchable(rightBtn, false);
  touchable(leftBtn, false);
  touchable(backBtn, false);
  set_play_interactable(levelNum, false);
  // Real time is used for both waits: touches return after 0.3 seconds and the robbed pictures
  // settle at 0.5.
  co_await wait_real(kHoldOff);
  touchable(rightBtn, true);
  touchable(leftBtn, true);
  touchable(backBtn, true);
  co_await wait_real(kSettle);
  ActivateRobbedImage();
  co_await next_frame();
}

void HouseSelection::ActivateRobbedImage() {
  const int r = robbed(prefs());
  for (int i = 0; i < static_cast<int>(robbedLevels.size()); ++i) {
    const AnimationChecker* c = checker(i);
    if (c && !c->centred()) {
      set_shown(at(robbedLevels, i), false);
      // The button released is that of the current card, not of card i; EnableAndDisableLevels had
      // blocked it. A robbed card's button is hidden by update anyway once its robbed picture
      // shows.
      set_play_interactable(Level_Num, true);
    } else if (i < r) {
      set_shown(at(robbedLevels, i), true);
    } else {
      set_shown(at(robbedLevels, i), false);
      set_play_interactable(Level_Num, true);
    }
  }
}

// ---------------------------------------------------------------- buttons

void HouseSelection::CheckEquipment(const std::string& equipmentName) {
  bool owned = false;
  if (equipmentName == kNoTool) {
    owned = true;  // house 1 needs no tool: its card must be able to start it
  } else if (const ToolInfo* tool = tool_by_equipment_word(equipmentName)) {
    owned = prefs().get_int(tool->key) > 0;
  } else {
    // An equipment word that matches no tool ends here, with neither a start nor a hint to buy.
    return;
  }
  if (owned) {
    // With the tool at hand, the start is passed to the energy gate; nothing happens if the scene
    // has none.
    if (energyBars* gate = world().find_first<energyBars>()) gate->Play("old");
    return;
  }
  if (!buyBtn) return;
  if (auto* animator = buyBtn->get_component<Animator>()) animator->play(kBuyAnimation);
  start_sequence(PointerHandlerRoutine());
  if (sfx_on(prefs())) {
    if (auto* source = buyBtn->get_component<AudioSource>()) source->play_one_shot(source->clip);
  }
}

Sequence HouseSelection::PointerHandlerRoutine() {
  // The sequence keeps its own reference, so the hand it shows at 1.5 game seconds is the one it
  // hides at 4.5, even if the field changes in between.
  const Ref<Object> hand = pointer;
  co_await wait_game(kPointerDelay);
  set_shown(hand.get(), true);
  co_await wait_game(kPointerTime);
  set_shown(hand.get(), false);
}

void HouseSelection::back() {
  // Parks the cards but leaves Level_Num alone; ResetLevelNumber is the separate step for that.
  for (int i = 0; i < card_count(); ++i) park_left(i);
}

void HouseSelection::ResetLevelNumber() { Level_Num = 0; }

void HouseSelection::ShowEnergyRewardedVideo() {
  giveRewardedEnergy = true;
  ads::show_rewarded_video();
}

void HouseSelection::Rewarded_Energy() {
  giveRewardedEnergy = false;
  if (ads::VideoRewardPayer* payer = ads::video_reward()) payer->Reward_4();
  // The button goes away even when there is no payer to hand out the reward.
  if (giveEnergyButton) giveEnergyButton->set_active(false);
}

// ---------------------------------------------------------------- helpers

AnimationChecker* HouseSelection::checker(int card) const {
  Object* o = at(totalLevels, card);
  return o ? o->get_component<AnimationChecker>() : nullptr;
}

void HouseSelection::play(int card, const char* state_name) {
  Object* o = at(totalLevels, card);
  if (!o) return;
  if (auto* animator = o->get_component<Animator>()) animator->play(state_name);
}

void HouseSelection::park_left(int card) {
  Object* o = at(totalLevels, card);
  if (!o) return;
  // Without a parking position the card stays where it is, yet its state still changes to
  // off-centre.
  if (leftOffPosition) o->transform().set_position(leftOffPosition->transform().position());
  if (AnimationChecker* c = o->get_component<AnimationChecker>()) c->state = State::leftMostState;
}

void HouseSelection::set_play_interactable(int card, bool interactable) {
  Object* o = at(continueBtns, card);
  if (!o) return;
  if (auto* button = o->get_component<ui::Button>()) button->interactable = interactable;
}

}  // namespace hb
