// The outcome folder's component types, their scene fields and their bound operations. Fields
// the code fills itself are listed too, so dumps and the inspector show them.
#include "house/outcomes/register_outcomes.h"

#include "house/outcomes/collection_manager.h"
#include "house/outcomes/level_cleared.h"
#include "house/outcomes/level_failed.h"
#include "house/outcomes/time_manager.h"
#include "house/player/game_controller.h"
#include "platform/core/registry.h"
#include "state/sound_controller.h"

namespace hb {

namespace {

// Each call in the chain ties a text name to a member of T: field for data, op for a method that
// can be run by name. The compiler checks the member but not the text, so a rename has to be
// carried into the string by hand, along with whatever refers to it.
void register_time_manager(Registry& registry) {
  using T = TimeManager;
  registry.add<T>("TimeManager")
      .field("objectsHideWhenOver", &T::objectsHideWhenOver)
      .field("failScreen", &T::failScreen)
      .field("warning_source", &T::warning_source)
      .field("Timer_animator", &T::Timer_animator)
      .field("rewardedVideoPanel", &T::rewardedVideoPanel)
      .field("no_Internet_Panel", &T::no_Internet_Panel)
      .field("warned", &T::warned)
      .field("gameFailCalled", &T::gameFailCalled)
      .field("chanceGiven", &T::chanceGiven)
      .field("Timer", &T::Timer)
      .field("TimerText", &T::TimerText)
      .field("minutes", &T::minutes)
      .field("seconds", &T::seconds)
      .field("reason_label", &T::reason_label)
      .op("Game_Fail", &T::Game_Fail)
      .op("Game_Fail_city", &T::Game_Fail_city)
      .op("ShowRewardedVideo", &T::ShowRewardedVideo)
      .op("GiveExtraTime", &T::GiveExtraTime)
      .op("Reward_Collect", &T::Reward_Collect);
}

// Binds data only. The MissionFailed sequence has no op here, because LevelScript::fail_after
// starts it directly through its Level_Fail reference.
void register_level_failed(Registry& registry) {
  using L = Level_failed;
  registry.add<L>("Level_failed")
      .field("Failed_panel", &L::Failed_panel)
      .field("Third_person_Controller", &L::Third_person_Controller)
      .field("Sound_controls", &L::Sound_controls)
      .field("Failed_once", &L::Failed_once)
      .field("reason_label", &L::reason_label);
}

// The four operations are bound beside the fields, so cash and reward steps can be run by name.
// Their spelling, such as Asign_Text, follows the members exactly, and a tidied string would no
// longer match existing references to the old one.
void register_collection_manager(Registry& registry) {
  using C = CollectionManager;
  registry.add<C>("CollectionManager")
      .field("addXpOnLevelCompleted", &C::addXpOnLevelCompleted)
      .field("objectHideWhenClear", &C::objectHideWhenClear)
      .field("itemsCollected", &C::itemsCollected)
      .field("xp", &C::xp)
      .field("itemsCollectedCounter", &C::itemsCollectedCounter)
      .field("completedScreen", &C::completedScreen)
      .field("uiCashSplashParent", &C::uiCashSplashParent)
      .field("targetCash", &C::targetCash)
      .field("collectedCash", &C::collectedCash)
      .field("rewarded_btn", &C::rewarded_btn)
      .field("gameplay_rewarded_ad", &C::gameplay_rewarded_ad)
      .field("cashText", &C::cashText)
      .op("Add_Cash", &C::Add_Cash)
      .op("Asign_Text", &C::Asign_Text)
      .op("Show_Rewarded_Video", &C::Show_Rewarded_Video)
      .op("Double_Up_Coins", &C::Double_Up_Coins);
}

// Now and clear_collider are the two members that Level2::arm_exit sets from outside, so changing
// either one affects that script too. Several names differ only slightly: Third_Person_Controller
// here is Third_person_Controller in Level_failed, and Cleared_Once, Calledonce and Cleared_Call
// are three separate members. Copying a line from one type to the other needs care with the case
// of each letter.
void register_level_cleared(Registry& registry) {
  using L = Level_cleared;
  registry.add<L>("Level_cleared")
      .field("Now", &L::Now)
      .field("Calledonce", &L::Calledonce)
      .field("Cleared_Once", &L::Cleared_Once)
      .field("delay", &L::delay)
      .field("Cleared_panel", &L::Cleared_panel)
      .field("Third_Person_Controller", &L::Third_Person_Controller)
      .field("clear_collider", &L::clear_collider)
      .field("Sound_controls", &L::Sound_controls)
      .field("Game_controls", &L::Game_controls)
      .field("Time_remainingUntoClear", &L::Time_remainingUntoClear)
      .field("Call_clearafterT", &L::Call_clearafterT)
      .field("Start_countdown", &L::Start_countdown)
      .field("Objective_achieved", &L::Objective_achieved)
      .field("Timer_toBe_displayed", &L::Timer_toBe_displayed)
      .field("Animatedtext_tobeDisplayed", &L::Animatedtext_tobeDisplayed)
      .field("Char_array", &L::Char_array)
      .field("speed", &L::speed)
      .field("character_index", &L::character_index)
      .field("audios", &L::audios)
      .field("Typewritersound_source", &L::Typewritersound_source)
      .field("Bubble_switch_source", &L::Bubble_switch_source)
      .field("Bubble_particlesOnclear", &L::Bubble_particlesOnclear)
      .field("Cleared_Call", &L::Cleared_Call)
      .field("panel_message", &L::panel_message);
}

}  // namespace

void register_outcome_types(Registry& registry) {
  // The name must stay equal to the one given in register_time_manager; if they drift apart, a
  // second call no longer stops here and registers the types again.
  if (registry.find("TimeManager")) return;  // the app and a test fixture may both ask
  // None of these four names a base through inherit, so unlike the level scripts they do not
  // depend on each other's order. A new type in this folder needs its own helper above and a call
  // here.
  register_time_manager(registry);
  register_level_failed(registry);
  register_collection_manager(registry);
  register_level_cleared(registry);
}

}  // namespace hb
