// The game-state folder's component types, their scene fields and their bound operations.
#include "state/register_types.h"

#include "platform/core/registry.h"
#include "state/add_cash_splash_anim.h"
#include "state/game_guide.h"
#include "state/game_manager.h"
#include "state/house_rules.h"
#include "state/settings_screen.h"
#include "state/sound_controller.h"
#include "state/template_holder.h"

namespace hb {

// Ties each component type to a string name, then chains on the fields and operations reachable by
// name. GameManager is added first and its name stands for the whole set, so a later call finds it
// and skips every type below.
void register_state_types(Registry& registry) {
  if (registry.find("GameManager")) return;  // the app and a test fixture may both ask
  // gameStart and Instance are static and are not listed as fields; the flag is changed by name
  // through Game_Start and Game_Start_False. Both sound operations do nothing while
  // BtnClickedSound is unset.
  registry.add<GameManager>("GameManager")
      .field("BtnClickedSound", &GameManager::BtnClickedSound)
      .field("weaponSwitchClip", &GameManager::weaponSwitchClip)
      .op("Game_Start", &GameManager::Game_Start)
      .op("Game_Start_False", &GameManager::Game_Start_False)
      .op("btnClickedSound", &GameManager::btnClickedSound)
      .op("weaponswitchSound", &GameManager::weaponswitchSound);
  registry.add<Sound_controller>("Sound_controller")
      .field("StopallSounds", &Sound_controller::StopallSounds)
      .field("uiController", &Sound_controller::uiController);
  registry.add<SettingsScreen>("SettingsScreen")
      .op("Open", &SettingsScreen::Open)
      .op("Close", &SettingsScreen::Close)
      .op("Raise", &SettingsScreen::Raise)
      .op("Lower", &SettingsScreen::Lower)
      .op("Toggle", &SettingsScreen::Toggle)
      .op("Rebind", &SettingsScreen::Rebind)
      .op("ResetControls", &SettingsScreen::ResetControls);
  registry.add<GameGuide>("GameGuide").field("guide", &GameGuide::guide).field("guidText", &GameGuide::guidText);
  registry.add<TemplateHolder>("TemplateHolder").field("cashPref", &TemplateHolder::cashPref);
  registry.add<AddCashSplashAnim>("AddCashSplashAnim")
      .field("pos", &AddCashSplashAnim::pos)
      .op("Aimate", &AddCashSplashAnim::Aimate)
      .op("DestroyThis", &AddCashSplashAnim::DestroyThis);
  using R = HouseRulesStandIn;
  registry.add<R>("HouseRulesStandIn")
      .field<bool>("night_vision_follows_ownership", &R::night_vision_follows_ownership)
      .field<bool>("pick_lock_follows_ownership", &R::pick_lock_follows_ownership)
      .field<bool>("pick_lock_at_doors", &R::pick_lock_at_doors)
      .field<bool>("oil_spill", &R::oil_spill)
      .field<bool>("strike", &R::strike)
      .field<bool>("search_waits_for_explosion", &R::search_waits_for_explosion)
      .field<bool>("countdown", &R::countdown)
      .field<bool>("main_door_arms_exit", &R::main_door_arms_exit);
}

}  // namespace hb
