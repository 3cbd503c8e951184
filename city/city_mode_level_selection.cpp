// The city level selection. A locked level's button is covered by its lock picture, but keys,
// a pad or the scenario runner reach the button under it, so LoadLevel itself refuses a level
// that is not open.
#include "city/city_mode_level_selection.h"

#include "ads/ad_seam.h"
#include "menu/menu_controller.h"
#include "platform/core/shown.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device.h"
#include "platform/services/prefs.h"
#include "state/common_info.h"
#include "state/keys.h"
#include "state/scene_catalogue.h"

namespace hb {

namespace {

constexpr int kLevelCount = 10;
constexpr double kAdvertCover = 1.0;
constexpr double kLoadWait = 2.0;

}  // namespace

void CityModeLevelSelection::on_enable() {
  const int unlocked = prefs().get_int(keys::kCityModeLevelsUnlocked);
  for (std::size_t i = 0; i < locks.size(); ++i) set_shown(locks[i], unlocked < static_cast<int>(i));
}

bool CityModeLevelSelection::level_open(int levelNum) const {
  return levelNum >= 0 && levelNum < kLevelCount && levelNum <= prefs().get_int(keys::kCityModeLevelsUnlocked);
}

void CityModeLevelSelection::LoadLevel(int levelNum) {
  if (!level_open(levelNum)) return;
  CommonInfo::LEVEL_LOAD = levelNum;
  cityLevelNum = levelNum;
  start_sequence(advert_sequence());
  if (MenuController* menu = MenuController::instance_MC.get()) menu->ShowRecBanner();
  start_sequence(loading_sequence());
}

// Game time, and the overlay goes before the advert (the in-level sequence keeps it over it).
Sequence CityModeLevelSelection::advert_sequence() {
  const auto* device = world().service<Device>();
  if (!device || !device->network_reachable() || !ads::ads_initialized()) co_return;
  set_shown(loadingAdPanel, true);
  co_await wait_game(kAdvertCover);
  set_shown(loadingAdPanel, false);
  ads::show_interstitial();
}

Sequence CityModeLevelSelection::loading_sequence() {
  co_await wait_game(kLoadWait);
  if (MenuController* menu = MenuController::instance_MC.get()) menu->HideRecBanner();
  if (auto* scenes = world().service<SceneManager>()) scenes->load_async(kCityModeName);
}

}  // namespace hb
