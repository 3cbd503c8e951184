// The city controller's life, the crime-button detector, play, pause, leaving and adverts.
// The crimes are in city_crimes.cpp, the lock levels' cut-scenes in city_cut_scenes.cpp.
#include "city/city_mode_game_controller.h"

#include <string>

#include "ads/ad_seam.h"
#include "city/city_mode_level_selection.h"
#include "house/player/door.h"
#include "house/player/start_animation_trigger.h"
#include "platform/core/shown.h"
#include "platform/core/world.h"
#include "platform/packages/markers.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "state/common_info.h"
#include "state/design_events.h"
#include "state/object_names.h"
#include "state/scene_catalogue.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

// Measured from the camera in world units: anything further away offers no crime button.
constexpr float kCrimeRayLength = 2.0f;
constexpr double kLoadWait = 2.0;
// Spent twice by ShowAds_routine, before and after the request, so the cover panel stays up for 2
// real seconds.
constexpr double kInterstitialCover = 1.0;
// An index counted from zero: the ten levels are 0 to 9.
constexpr int kLastLevel = 9;

glm::quat look_rotation(glm::vec3 direction) {
  // A direction this short has no usable heading, and normalizing a zero vector would give NaNs,
  // so the identity rotation is returned.
  if (glm::length(direction) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Our objects look along +Z; quatLookAt looks along -Z.
  return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The difference in height counts too, so a target above or below the mover tilts it as well as
// turning it.
void look_at(Transform& mover, const Transform& at) { mover.set_rotation(look_rotation(at.position() - mover.position())); }

}  // namespace

CityModeGameController* city_controller() {
  // The cast holds because created() stores a controller here; an empty link gives null, which
  // callers must expect.
  return static_cast<CityModeGameController*>(CityModeLink::cityModeGameController_Instance.get());
}

// ---------------------------------------------------------------- [life]

void CityModeGameController::created() {
  // The first controller keeps the link for as long as it is alive; a later one does not replace
  // it.
  if (!cityModeGameController_Instance) cityModeGameController_Instance = this;
  set_shown(skip_StartCinematic, true);
  if (gameplayMusic) gameplayMusic->set_enabled(false);
  CommonInfo::MODE_NAME = "Street Crimes";
}

void CityModeGameController::start() {
  const int L = CityModeLevelSelection::cityLevelNum;
  if (Object* canvas = find_marker_canvas(world())) {
    // The marker canvas stands in for the HUD canvas and stays hidden until
    // OnClickSkip_Instruction shows it.
    hud_Canvas = canvas;
    canvas->set_active(false);
  }
  if (Object* root = at(levels, L)) root->set_active(true);
  if (_player) {
    if (Object* pose = at(poses, L)) {
      _player->transform().set_position(pose->transform().position());
      _player->transform().set_rotation(pose->transform().rotation());
    }
    // Comes after the pose, so a level with a look target overrides the pose's rotation and keeps
    // its position.
    if (Object* look = at(target, L)) look_at(_player->transform(), look->transform());
    // The player is placed first and then switched off; OnClickSkip_Instruction brings it back
    // when play begins.
    _player->set_active(false);
  }
  CommonInfo::LOADED_LEVEL = L;
  if (!rec_Box) rec_Box = world().find_object_including_inactive(names::kRectBoxName);
  for (const Ref<ui::Text>& label : LevelNo) {
    if (label) label->text = std::to_string(L + 1);
  }
  // These flags choose the branch in SnatchFunc and PicklockRoutine. They compare the zero-based
  // index, so L == 4 is the level labelled 5.
  snatchBriefcase = L == 2;
  isLevel5 = L == 4;
  snatchBriefcase9 = L == 8;
  isLevel5_10 = L == 9;
  send_design_event(world(), DesignEvent::CityModeLevelStart, L + 1);
}

void CityModeGameController::update() {
  face_player();
  detect_crime_buttons();
}

void CityModeGameController::face_player() {
  if (!_player) return;
  const glm::vec3 player = _player->transform().position();
  if (lookAtPlayer && briefcaseMan) look_at(briefcaseMan->transform(), _player->transform());
  if (lookAtPlayer9 && mobileMan) {
    Transform& man = mobileMan->transform();
    man.set_rotation(look_rotation(player - man.position()));
  }
}

void CityModeGameController::detect_crime_buttons() {
  Physics* physics = world().service<Physics>();
  Camera* camera = main_camera(world());
  std::optional<RayHit> hit;
  if (physics && camera) {
    // The ray starts at the main camera but follows this object's own forward direction, so
    // turning the controller's object moves the aim.
    hit = physics->raycast(camera->transform().position(), transform().forward(), kCrimeRayLength);
  }
  // Looking at nothing hides all four buttons, even in the middle of picking a lock.
  if (!hit || !hit->object) {
    set_shown(pickLock, false);
    set_shown(snatch, false);
    set_shown(windowBreak, false);
    set_shown(pickDocs, false);
    return;
  }
  const Object& seen = *hit->object;
  const bool failed = TimeManager::is_failed;
  const Door* door = seen.get_component<Door>();
  // Needs the item tag, a locked door and a countdown that has not failed. While isOpening is set
  // a failed test leaves the button as it is, so PicklockRoutine decides when it goes.
  if (seen.compare_tag(names::kItemTag) && !failed && door && door->locked) {
    set_shown(pickLock, true);
  } else if (!isOpening) {
    set_shown(pickLock, false);
  }
  if (!seen.compare_tag(names::kWomenTag) || failed) {
    set_shown(snatch, false);
  } else if (!isSnatched) {
    // After a snatch the button is not shown again, though looking away still hides it.
    set_shown(snatch, true);
  }
  set_shown(windowBreak, seen.compare_tag(names::kWindowTag) && !failed);
  // The documents need a broken window first: BreakWindowRoutine sets the flag and PickTheDocs
  // clears it.
  set_shown(pickDocs, seen.compare_tag(names::kDocTag) && is_Window_Break && !failed);
}

// ---------------------------------------------------------------- [play]

void CityModeGameController::OnClickSkip_Instruction() {
  set_shown(Mission_objective, false);
  set_shown(_player, true);
  set_shown(at(startCinematic, CommonInfo::LOADED_LEVEL), false);
  if (M_objectiveScript) M_objectiveScript->Skip();
  // The countdown is this component, so the time limit starts with play and not during the
  // briefing.
  if (timeManager) timeManager->set_enabled(true);
  for (const Ref<Object>& control : objectsShowAndHide) set_shown(control, true);
  set_shown(hud_Canvas, true);
  btnClickedSound();
}

void CityModeGameController::SkipStartCinematic() {
  Object* cinematic = at(startCinematic, CommonInfo::LOADED_LEVEL);
  if (!cinematic) return;
  // The animation is halted before the trigger opens the instruction panel, so the cinematic does
  // not play on behind it.
  if (auto* animator = cinematic->get_component<Animator>()) animator->set_enabled(false);
  if (auto* trigger = cinematic->get_component<StartAnimationTrigger>()) trigger->ShowInstructionPanel();
}

void CityModeGameController::cinematic_over() {
  set_shown(skip_StartCinematic, false);
  set_shown(Mission_objective, true);
}

void CityModeGameController::PauseGame() {
  if (gameplayMusic) gameplayMusic->set_enabled(false);
  // NavigationDisplay(true) reads this to decide whether the countdown must be switched on again.
  is_paused = true;
  RunAndWalk(false);
  set_shown(PausePanel, true);
  NavigationDisplay(false);
  ObjectHide_Show(false);
  // The countdown stops with its component; the time scale stays as it is.
  if (timeManager) timeManager->set_enabled(false);
  ShowRecBanner();
  ShowAds(true);
}

void CityModeGameController::NavigationDisplay(bool state) {
  // Hiding covers the marker alone, so a caller such as PauseGame hides the controls itself.
  // Showing restores the countdown after a pause, the marker and the controls.
  if (!state) {
    disable_marker_element();
    return;
  }
  if (is_paused && timeManager) timeManager->set_enabled(true);
  if (auto* marker = world().find_first<Marker>()) marker->set_enabled(true);
  ObjectHide_Show(true);
}

void CityModeGameController::RunAndWalk(bool isMoving) {
  // walk is the chosen gait and isMoving whether the player moves: moving with walk set gives
  // walking alone, moving without it running alone, and standing still gives idle with both step
  // sounds off.
  const bool walking = isMoving && walk;
  const bool running = isMoving && !walk;
  if (Animator* animator = hands_animator()) {
    animator->set_bool("walk", walking);
    animator->set_bool("run", running);
    animator->set_bool("idle", !isMoving);
  }
  if (AudioSource* steps = at(movingSfxs, 0)) steps->set_enabled(walking);
  if (AudioSource* steps = at(movingSfxs, 1)) steps->set_enabled(running);
}

void CityModeGameController::Run() {
  // The gait changes even without a button image; the hands and step sounds follow at the next
  // RunAndWalk call.
  walk = !walk;
  if (!runImg || runSprites.size() < 2) return;
  // Any picture other than the first returns to the first, so the pair alternates.
  runImg->sprite = runImg->sprite == runSprites[0] ? runSprites[1] : runSprites[0];
}

void CityModeGameController::ObjectHide_Show(bool value) {
  for (const Ref<Object>& control : objectsShowAndHide) set_shown(control, value);
}

void CityModeGameController::disable_gameplay_music() {
  if (gameplayMusic) gameplayMusic->set_enabled(false);
}

void CityModeGameController::StoplevelSounds() {
  for (const Ref<AudioSource>& steps : movingSfxs) {
    if (steps) steps->set_enabled(false);
  }
  if (carEngineSfx) carEngineSfx->set_enabled(false);
  // Pointers to the members avoid copying each Ref into the list. These sources are stopped but
  // stay enabled, unlike the steps and the engine above.
  for (const Ref<AudioSource>* sound : {&runningSfxL2, &runningSfxL26, &runningSfxL4, &runningSfxL47, &runningSfxL48}) {
    if (*sound) (*sound)->stop();
  }
}

// ---------------------------------------------------------------- [leaving]

void CityModeGameController::Restart() {
  // LoadScene reads is_failed before its first wait to release frozen time, so the sequence starts
  // before the flag is cleared. With the order reversed, the time scale would stay at zero after a
  // failure and the load's game-time wait would not end.
  start_sequence(LoadScene(world().scene().name));
  TimeManager::is_failed = false;
}

void CityModeGameController::Menu() {
  start_sequence(LoadScene(std::string(kMainMenuName)));
  TimeManager::is_failed = false;
}

void CityModeGameController::Next() {
  // A reference to the shared number, so the change outlives this controller and start() of the
  // reloaded scene reads it. From index 3 it becomes 4 and levels[4] opens; at 9 it stays and the
  // last level is replayed; above 9 it returns to 0.
  int& L = CityModeLevelSelection::cityLevelNum;
  if (L < kLastLevel) {
    set_shown(ClearPanel_NextBtn, true);
    set_shown(ClearPanel_ComingSoonBtn, false);
    ++L;
    CommonInfo::LEVEL_LOAD = L;
  } else if (L == kLastLevel) {
    set_shown(ClearPanel_NextBtn, false);
    set_shown(ClearPanel_ComingSoonBtn, true);
  } else {
    L = 0;
    CommonInfo::LEVEL_LOAD = L;
  }
  start_sequence(LoadScene(world().scene().name));
  TimeManager::is_failed = false;
}

// The name is taken by value because the sequence outlives the call: a reference to the caller's
// temporary string would dangle after the wait.
Sequence CityModeGameController::LoadScene(std::string sceneName) {
  // The fail screen froze game time; the wait below counts it.
  if (TimeManager::is_failed) world().set_time_scale(1);
  set_shown(LoadingPanel, true);
  if (gameGuide) gameGuide->set_enabled(true);
  co_await wait_game(kLoadWait);
  HideRecBanner();
  if (auto* scenes = world().service<SceneManager>()) scenes->load_async(sceneName);
}

// ---------------------------------------------------------------- [adverts]

bool CityModeGameController::network_and_ads() const {
  const auto* device = world().service<Device>();
  // A missing device service counts as being offline.
  return device && device->network_reachable() && ads::ads_initialized();
}

void CityModeGameController::ShowRecBanner() {
  if (!network_and_ads()) return;
  set_shown(rec_Box, true);
  ads::show_rect_banner();
}

void CityModeGameController::HideRecBanner() {
  // Not tied to network_and_ads, so a banner already up is taken down even if the connection has
  // dropped since.
  set_shown(rec_Box, false);
  ads::hide_rect_banner();
}

// Both values of the flag ask for the same interstitial.
void CityModeGameController::ShowAds(bool /*flag*/) { start_sequence(ShowAds_routine()); }

// Real time: the pause and the fail screen hold game time still around it.
Sequence CityModeGameController::ShowAds_routine() {
  // Leaves before the cover panel is shown, so a player who is offline sees no advert loading
  // screen.
  if (!network_and_ads()) co_return;
  set_shown(LoadingAdPanel, true);
  co_await wait_real(kInterstitialCover);
  ads::show_interstitial();
  co_await wait_real(kInterstitialCover);
  set_shown(LoadingAdPanel, false);
}

void CityModeGameController::btnClickedSound() {
  // The sound setting is read at each click, and a source without a clip stays silent.
  if (sfx_on(prefs()) && BtnClickedSound && BtnClickedSound->clip) BtnClickedSound->play_one_shot(BtnClickedSound->clip);
}

void CityModeGameController::PlayGameplayMusic(Object* source) {
  if (!source) return;
  if (auto* music = source->get_component<AudioSource>()) music->set_enabled(true);
}

void CityModeGameController::StopGameplayMusic(Object* source) {
  if (!source) return;
  if (auto* music = source->get_component<AudioSource>()) music->set_enabled(false);
}

// ---------------------------------------------------------------- helpers

Animator* CityModeGameController::hands_animator() const {
  // Null when there are no hands or no animator below them, so callers test the result before use.
  return hands ? hands->get_component_in_children<Animator>(true) : nullptr;
}

void CityModeGameController::disable_marker_element() const {
  // Acts on the first marker found in the world, the same search NavigationDisplay(true) uses to
  // switch it on again.
  if (auto* marker = world().find_first<Marker>()) marker->set_enabled(false);
}

}  // namespace hb
