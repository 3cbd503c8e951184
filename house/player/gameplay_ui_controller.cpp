// The house HUD. Reads top to bottom as the HUD's life: start, the panel buttons (resume,
// restart, pause, menu, level-next), leaving, the price label, the objective and instruction
// panels, and the adverts.
#include "house/player/gameplay_ui_controller.h"

#include <string>
#include <string_view>

#include "house/outcomes/mission_objective.h"
#include "house/outcomes/time_manager.h"
#include "house/player/game_controller.h"
#include "house/player/looping_sound_effects.h"
#include "platform/core/shown.h"
#include "platform/services/device.h"
#include "platform/packages/markers.h"
#include "platform/services/prefs.h"
#include "platform/core/random.h"
#include "platform/scene/scene_manager.h"
#include "platform/core/world.h"
#include "ads/ad_seam.h"
#include "state/common_info.h"
#include "state/game_manager.h"
#include "state/keys.h"
#include "state/menu_flags.h"
#include "state/scene_catalogue.h"
#include "state/sound_controller.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

constexpr int kGameplayPanel = 0;
constexpr int kPausePanel = 1;
constexpr float kToMenuWaitMin = 2.5f;  // seconds of real time behind the loading cover
constexpr float kToMenuWaitMax = 3.0f;
constexpr double kInterstitialCover = 1.0;  // real seconds the cover shows before and after


}  // namespace

// ---------------------------------------------------------------- life

void GamePlay_UiController::start() {
  find_overlay_canvas();
  world().set_time_scale(1);
  PanelNumber = kGameplayPanel;
  shuffle_panel();
  if (animateWeaponSelector && weaponSelectorAnim && weaponSelectorAnim->clip) {
    weaponSelectorAnim->play(weaponSelectorAnim->clip->name);
  }
  if (!rec_Box) rec_Box = world().find_object_including_inactive(CommonInfo::RECT_BOX);
}

// The overlay keeps its canvas switched off until the player walks into the house's volume
// (enebleHud) or resumes; finding it by name must also see it while it is off.
void GamePlay_UiController::find_overlay_canvas() {
  if (Object* canvas = find_marker_canvas(world())) {
    hud_Canvas = canvas;
    canvas->set_active(false);
  }
}

void GamePlay_UiController::shuffle_panel() {
  for (std::size_t i = 0; i < gameplay_panels.size(); ++i) {
    set_shown(gameplay_panels[i], static_cast<int>(i) == PanelNumber);
  }
}

// ---------------------------------------------------------------- panel buttons

void GamePlay_UiController::gameplay_buttons(int value) {
  switch (value) {
    case 1: resume(); break;
    case 2: restart(); break;
    case 3: pause(); break;
    case 4: to_menu(); break;
    case 5: level_next(); break;
    default: break;
  }
}

void GamePlay_UiController::resume() {
  world().set_time_scale(1);
  set_game_start(true);
  game_click();
  PanelNumber = kGameplayPanel;
  shuffle_panel();
  set_shown(hud_Canvas, true);
  set_stop_all_sounds(false);
  set_shown(Third_Person_Controller, true);
  set_joystick_active(true);
  set_warning_muted(false);
  if (music_on(prefs())) set_music_muted(false);
  HideRecBanner();
}

void GamePlay_UiController::restart() {
  world().set_time_scale(1);
  // From the pause panel the press already clicked; a result screen's restart did not.
  const bool paused = gameplay_panels.size() > kPausePanel && gameplay_panels[kPausePanel] &&
                      gameplay_panels[kPausePanel]->active_self();
  if (!paused) game_click();
  HideRecBanner();
  if (auto* scenes = world().service<SceneManager>()) scenes->load(current_build_index());
}

void GamePlay_UiController::pause() {
  find_overlay_canvas();
  if (sfx_on(prefs())) game_click();
  if (auto* player = world().find_first<Game_controller>(); player && player->shopPanel) {
    player->shopPanel->set_active(false);
  }
  PanelNumber = kPausePanel;
  shuffle_panel();
  // The footsteps live on the player object, which is switched off next and then no longer
  // found by type: take them first.
  const Ref<Looping_soundEffects> footsteps = world().find_first<Looping_soundEffects>();
  set_shown(Third_Person_Controller, false);
  set_stop_all_sounds(true);
  set_warning_muted(true);
  if (music_on(prefs())) set_music_muted(true);
  if (footsteps) footsteps->PausSound();
  set_game_start(false);
  if (network_and_ads_ready()) {
    ShowRecBanner();
    showInterWithLoading();
  }
  world().set_time_scale(0);
}

void GamePlay_UiController::to_menu() {
  world().set_time_scale(1);
  splashScriptStatics::fromHome = true;
  start_sequence(ToMenuRoutine());
  world().set_time_scale(1);
}

void GamePlay_UiController::level_next() {
  world().set_time_scale(1);
  game_click();
  MenuControllerStatics::Calledfrom_LevelsNext = true;
  // Only finishing the newest opened house opens another; replaying an older one does not.
  const int opened = prefs().get_int(keys::kLevelNumber);
  if (current_build_index() == opened + 1) prefs().set_int(keys::kLevelNumber, opened + 1);
  world().set_time_scale(1);
  HideRecBanner();
  if (auto* scenes = world().service<SceneManager>()) scenes->load_async(kMainMenuIndex);
}

// ---------------------------------------------------------------- leaving

void GamePlay_UiController::Home_Btn_Clicked() {
  world().set_time_scale(1);
  splashScriptStatics::fromHome = true;
  start_sequence(ToMenuRoutine());
}

Sequence GamePlay_UiController::ToMenuRoutine() {
  world().set_time_scale(1);
  set_shown(LoadingPanel, true);
  game_click();
  co_await wait_real(random().range(kToMenuWaitMin, kToMenuWaitMax));
  HideRecBanner();
  if (auto* scenes = world().service<SceneManager>()) scenes->load(kMainMenuIndex);
}

void GamePlay_UiController::Next_Btn_Clicked() {
  world().set_time_scale(1);
  MenuControllerStatics::isNext = true;
  set_shown(LoadingPanel, true);
  game_click();
  if (auto* scenes = world().service<SceneManager>()) scenes->load_async(kMainMenuName);
}

// ---------------------------------------------------------------- price label

void GamePlay_UiController::Show_Price(int price, const std::string& obj_name) {
  if (!cashPriceText) return;
  cashPriceText->object().set_active(true);
  cashPriceText->text = std::to_string(price) + "\n \n " + obj_name;
}

void GamePlay_UiController::Hide_Price() {
  if (cashPriceText) cashPriceText->object().set_active(false);
}

// ---------------------------------------------------------------- sounds

void GamePlay_UiController::soundon_buttonclick() {
  if (sfx_on(prefs()) && sound_source) sound_source->play_one_shot(button_sound);
}

void GamePlay_UiController::PlayGameplayMusic(Object* source) {
  if (!source || !music_on(prefs())) return;
  if (auto* music = source->get_component<AudioSource>()) music->set_enabled(true);
}

// ---------------------------------------------------------------- objective and instructions

void GamePlay_UiController::OnClickCloseBUtton() {
  set_shown(Mission_objective, false);
  set_joystick_active(true);
  soundon_buttonclick();
  if (M_objectiveScript) M_objectiveScript->Skip();
  set_game_start(true);
  for (const Ref<Object>& shown : objectsShowWithCloseBtn) set_shown(shown, true);
  if (sfx_on(prefs())) game_click();
}

void GamePlay_UiController::OnClickObjectiveBUtton() {
  set_game_start(false);
  set_shown(Mission_objective_dubara, true);
  show_whole_objective_again();
  set_joystick_active(false);
  soundon_buttonclick();
}

// The panel reopened during play is a copy of the first: a house writes its message once (on
// the first panel), and a player who has read it once is shown all of it at once, not typed
// out again from an empty page.
void GamePlay_UiController::show_whole_objective_again() {
  auto* again = Mission_objective_dubara ? Mission_objective_dubara->get_component<::hb::Mission_objective>() : nullptr;
  if (!again) return;
  if (again->Char_array.empty() && M_objectiveScript) again->Char_array = M_objectiveScript->Char_array;
  again->Skip();
  if (again->text_tobeDisplayed) again->text_tobeDisplayed->text = again->Char_array;
}

void GamePlay_UiController::OnClickCloseDubaraButton() {
  set_shown(Mission_objective_dubara, false);
  set_joystick_active(true);
  soundon_buttonclick();
  set_game_start(true);
}

void GamePlay_UiController::OnClickInstrButton() {
  set_shown(Instructions, true);
  set_joystick_active(false);
  soundon_buttonclick();
}

void GamePlay_UiController::OnClickCloseInstrButton() {
  set_shown(Instructions, false);
  set_joystick_active(true);
  soundon_buttonclick();
}

void GamePlay_UiController::ResetHand() {
  if (!weaponSelectorAnim) return;
  weaponSelectorAnim->stop();
  weaponSelectorAnim->transform().set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// ---------------------------------------------------------------- adverts

void GamePlay_UiController::ShowRecBanner() {
  if (!network_and_ads_ready()) return;
  set_shown(rec_Box, true);
  ads::show_rect_banner();
}

void GamePlay_UiController::HideRecBanner() {
  set_shown(rec_Box, false);
  ads::hide_rect_banner();
}

void GamePlay_UiController::showAds() { start_sequence(interstitial_routine()); }

void GamePlay_UiController::showInterWithLoading() { start_sequence(interstitial_routine()); }

// Real-time waits: the pause and the result screens hold game time at 0 around it.
Sequence GamePlay_UiController::interstitial_routine() {
  set_shown(loadingAds, true);
  co_await wait_real(kInterstitialCover);
  ads::show_interstitial();
  co_await wait_real(kInterstitialCover);
  set_shown(loadingAds, false);
}

// ---------------------------------------------------------------- helpers

void GamePlay_UiController::set_joystick_active(bool active) {
  if (Joistick) Joistick->set_activated(active);
}

void GamePlay_UiController::set_warning_muted(bool muted) {
  const auto* timer = world().find_first<TimeManager>();
  if (!timer || !timer->warning_source) return;
  for (AudioSource* source : timer->warning_source->get_components<AudioSource>()) source->set_mute(muted);
}

void GamePlay_UiController::set_music_muted(bool muted) {
  if (gameplay_music) gameplay_music->set_mute(muted);
}

void GamePlay_UiController::set_stop_all_sounds(bool stop) {
  Sound_controller* sounds = Allsound_sources ? Allsound_sources.get() : world().find_first<Sound_controller>();
  if (sounds) sounds->StopallSounds = stop;
}

void GamePlay_UiController::set_game_start(bool started) {
  GameManager* manager = world().find_first<GameManager>();
  if (!manager) {
    GameManager::gameStart = started;
  } else if (started) {
    manager->Game_Start();
  } else {
    manager->Game_Start_False();
  }
}

void GamePlay_UiController::game_click() {
  if (auto* manager = world().find_first<GameManager>()) manager->btnClickedSound();
}

bool GamePlay_UiController::network_and_ads_ready() const {
  const auto* device = world().service<Device>();
  return device && device->network_reachable() && ads::ads_initialized();
}

int GamePlay_UiController::current_build_index() const {
  if (const auto* scenes = world().service<SceneManager>()) return scenes->active_index();
  return world().scene().build_index;
}

}  // namespace hb
