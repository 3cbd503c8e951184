// The cut-scenes that follow a picked lock: the thief driving off in the taxi (level 1) and the
// bike rides of levels 5 and 10, each ending in the level completion. Game time throughout.
#include "city/city_mode_game_controller.h"
#include "city/city_mode_level_selection.h"
#include "platform/core/shown.h"

namespace hb {

namespace {

void activate_all(Object& object) {
  object.set_active(true);
  for (Object* child : object.children()) activate_all(*child);
}

}  // namespace

void CityModeGameController::Level1Complete() {
  set_shown(cutSceneCamLevel1, true);
  if (taxiDoor) taxiDoor->set_enabled(true);
  if (carUnlockSfx) carUnlockSfx->set_enabled(true);
  set_shown(hands, false);
  start_sequence(Level1CutScene());
}

Sequence CityModeGameController::Level1CutScene() {
  ObjectHide_Show(false);
  if (thief) activate_all(*thief);
  disable_marker_element();
  co_await wait_game(4.0);
  set_shown(taxi2, true);
  co_await wait_game(3.0);
  start_sequence(CompleteRoutine(0, ClearPanel));
}

void CityModeGameController::Level5Complete() { start_sequence(Level5CutScene()); }

Sequence CityModeGameController::Level5CutScene() {
  ObjectHide_Show(false);
  disable_marker_element();
  co_await wait_game(2.0);
  if (CityModeLevelSelection::cityLevelNum == 9) {
    set_shown(cutSceneLevel5_10, true);
    if (bike_10) {
      if (auto* animator = bike_10->get_component<Animator>()) animator->set_enabled(true);
    }
    set_shown(hands, false);
    co_await wait_game(2.0);
    if (bikeSfx_10) bikeSfx_10->set_enabled(false);
    start_sequence(CompleteRoutine(0, ClearPanel));
    co_return;
  }
  if (policeSiren) policeSiren->object().set_active(true);
  set_shown(cutSceneLevel5, true);
  co_await wait_game(5.0);
  if (bikeSfx) bikeSfx->set_enabled(false);
  start_sequence(CompleteRoutine(0, ClearPanel));
  if (policeSiren) policeSiren->object().set_active(false);
}

}  // namespace hb
