// The HUD folder's component types, their scene fields and their bound operations. Fields the
// code fills itself are listed too, so dumps and the inspector show them.
#include "house/player/register_hud.h"

#include "house/outcomes/level_instruction.h"
#include "house/outcomes/mission_objective.h"
#include "house/player/button.h"
#include "house/player/camera_changer.h"
#include "house/player/check_item_distance.h"
#include "house/player/close_lift_after_out_and_in.h"
#include "house/player/disable_me.h"
#include "house/player/disable_obj.h"
#include "house/player/eneble_hud.h"
#include "house/player/navigation_grid.h"
#include "house/player/trigger_operation.h"
#include "house/player/gameplay_ui_controller.h"
#include "house/player/looping_sound_effects.h"
#include "house/player/start_animation_trigger.h"
#include "house/player/ui_compatibility.h"
#include "platform/core/registry.h"
#include "state/sound_controller.h"

namespace hb {

namespace {

// Each field or op pairs a string with a member pointer. The compiler checks the pointer but not
// the string: renaming a C++ member breaks the build here, while a mistyped string still compiles
// and registers the member under another name. That is why the odd spellings must stay exactly as
// scenes write them.
void register_hud_controller(Registry& registry) {
  using H = GamePlay_UiController;
  // register_hud_types looks this type name up to learn whether it has already run, so the two
  // strings must change together.
  registry.add<H>("GamePlay_UiController")
      .field("objectsShowWithCloseBtn", &H::objectsShowWithCloseBtn)
      .field("cashPriceText", &H::cashPriceText)
      .field("Allsound_sources", &H::Allsound_sources)
      .field("M_objectiveScript", &H::M_objectiveScript)
      .field("sound_source", &H::sound_source)
      .field("button_sound", &H::button_sound)
      .field("gameplay_panels", &H::gameplay_panels)
      .field("Mission_objective", &H::Mission_objective)
      .field("Mission_objective_dubara", &H::Mission_objective_dubara)
      .field("Instructions", &H::Instructions)
      .field("Third_Person_Controller", &H::Third_Person_Controller)
      .field("Joistick", &H::Joistick)
      .field("PanelNumber", &H::PanelNumber)
      .field("gameplay_music", &H::gameplay_music)
      .field("LoadingPanel", &H::LoadingPanel)
      .field("loadingAds", &H::loadingAds)
      .field("animateWeaponSelector", &H::animateWeaponSelector)
      .field("weaponSelectorAnim", &H::weaponSelectorAnim)
      .field("rec_Box", &H::rec_Box)
      .field("hud_Canvas", &H::hud_Canvas)
      .op("gameplay_buttons", &H::gameplay_buttons)
      .op("Home_Btn_Clicked", &H::Home_Btn_Clicked)
      .op("Next_Btn_Clicked", &H::Next_Btn_Clicked)
      .op("Hide_Price", &H::Hide_Price)
      .op("soundon_buttonclick", &H::soundon_buttonclick)
      .op("PlayGameplayMusic", &H::PlayGameplayMusic)
      .op("OnClickCloseBUtton", &H::OnClickCloseBUtton)
      .op("OnClickObjectiveBUtton", &H::OnClickObjectiveBUtton)
      .op("OnClickCloseDubaraButton", &H::OnClickCloseDubaraButton)
      .op("OnClickInstrButton", &H::OnClickInstrButton)
      .op("OnClickCloseInstrButton", &H::OnClickCloseInstrButton)
      .op("ResetHand", &H::ResetHand)
      .op("ShowRecBanner", &H::ShowRecBanner)
      .op("HideRecBanner", &H::HideRecBanner)
      .op("showAds", &H::showAds)
      .op("showInterWithLoading", &H::showInterWithLoading);
}

// One function for the components too small to need their own. Each chain describes the type added
// at its head, so a new field must go before the semicolon of its own type's statement.
void register_small_components(Registry& registry) {
  using L = Looping_soundEffects;
  // walking does nothing, yet stays listed because older scenes bind it; without the entry that
  // name would have no operation behind it. play_loop is private and is reached through PlayRun
  // and Play_Walk, which pass the two sources in opposite order, so a scene that swaps the sources
  // swaps both loops.
  registry.add<L>("Looping_soundEffects")
      .field("runningAudioSource", &L::runningAudioSource)
      .field("walkAudioSource", &L::walkAudioSource)
      .op("PlayRun", &L::PlayRun)
      .op("Play_Walk", &L::Play_Walk)
      .op("PausSound", &L::PausSound)
      .op("Stop_Walking_Sound", &L::Stop_Walking_Sound)
      .op("Stop_Running_Sound", &L::Stop_Running_Sound)
      .op("walking", &L::walking)
      .op("NoWalking", &L::NoWalking);
  using C = checkItemDistance;
  registry.add<C>("checkItemDistance")
      .field("itemsParent", &C::itemsParent)
      .field("entries", &C::entries)
      .field("checkDistance", &C::checkDistance)
      .field("ActiveItem", &C::ActiveItem)
      .field("nearObj", &C::nearObj)
      .field("totalItems", &C::totalItems)
      .field("lowestDistance", &C::lowestDistance)
      .field("entries_unused", &C::entries_unused)
      .op("enableItems", &C::enableItems);
  // A bare add gives the registry the type's name with no fields to set and no operations to bind.
  registry.add<closeLiftAfterOutAndIn>("closeLiftAfterOutAndIn");
  registry.add<enebleHud>("enebleHud");
  // on_enter and on_exit are registered as fields, not operations: they are data the component
  // holds and a scene can fill, not methods for a button to call.
  registry.add<TriggerOperation>("TriggerOperation")
      .field("tag", &TriggerOperation::tag)
      .field("object_name", &TriggerOperation::object_name)
      .field("on_enter", &TriggerOperation::on_enter)
      .field("on_exit", &TriggerOperation::on_exit)
      .field("show", &TriggerOperation::show)
      .field("once", &TriggerOperation::once)
      .field("fired", &TriggerOperation::fired);
  // These four values describe one plan and must change together: 20 rows and two bases need 40
  // strings in cells, all of one length. Nothing is checked on registration;
  // NavigationGrid::problem() reports a mismatch when the grid is used, and cell_at and find_path
  // then return nothing. The path queries are not listed as operations.
  registry.add<NavigationGrid>("NavigationGrid")
      .field("cell", &NavigationGrid::cell)
      .field("rows", &NavigationGrid::rows)
      .field("bases", &NavigationGrid::bases)
      .field("cells", &NavigationGrid::cells);
  registry.add<disableMe>("disableMe").field("time", &disableMe::time);
  registry.add<disableObj>("disableObj").field("WeaponShop", &disableObj::WeaponShop);
  registry.add<_button>("_button").op("_onclick_pause", &_button::_onclick_pause);
  registry.add<cameraChanger>("cameraChanger")
      .field("mainCam", &cameraChanger::mainCam)
      .field("AnimCam", &cameraChanger::AnimCam)
      .op("changer", &cameraChanger::changer)
      .op("reverseCamera", &cameraChanger::reverseCamera);
  registry.add<StartAnimationTrigger>("StartAnimationTrigger")
      .field("animationSounds", &StartAnimationTrigger::animationSounds)
      .field("sound", &StartAnimationTrigger::sound)
      .op("Play_AnimationSound", &StartAnimationTrigger::Play_AnimationSound)
      .op("ShowInstructionPanel", &StartAnimationTrigger::ShowInstructionPanel);
  registry.add<UICompatibility>("UICompatibility").op("SetCompatibility", &UICompatibility::SetCompatibility);
}

void register_mission_panels(Registry& registry) {
  using M = Mission_objective;
  registry.add<M>("Mission_objective")
      .field("text_tobeDisplayed", &M::text_tobeDisplayed)
      .field("Char_array", &M::Char_array)
      .field("speed", &M::speed)
      .field("character_index", &M::character_index)
      .field("audios", &M::audios)
      .field("Typewritersound_source", &M::Typewritersound_source)
      .field("day_num", &M::day_num)
      .op("Skip", &M::Skip);
  using I = LevelInstruction;
  // Repeats the seven field names and the Skip operation of Mission_objective and adds levelIndex.
  // Equal names do not clash, since each belongs to the type its chain began with.
  registry.add<I>("LevelInstruction")
      .field("text_tobeDisplayed", &I::text_tobeDisplayed)
      .field("Char_array", &I::Char_array)
      .field("speed", &I::speed)
      .field("character_index", &I::character_index)
      .field("audios", &I::audios)
      .field("Typewritersound_source", &I::Typewritersound_source)
      .field("day_num", &I::day_num)
      .field("levelIndex", &I::levelIndex)
      .op("Skip", &I::Skip);
}

}  // namespace

void register_hud_types(Registry& registry) {
  // One name answers for all three groups, because they are added together below. A second call
  // therefore changes nothing.
  if (registry.find("GamePlay_UiController")) return;  // the app and a test fixture may both ask
  // New HUD types belong in one of these three functions. Anything added above the check would be
  // registered again on each further call.
  register_hud_controller(registry);
  register_small_components(registry);
  register_mission_panels(registry);
}

}  // namespace hb
