// The game manager's operations. Sounds play as one-shots so a quick second click overlaps
// the first instead of cutting it off.
#include "state/game_manager.h"

#include "state/sound_rules.h"

namespace hb {

void GameManager::created() { Instance = this; }

void GameManager::Game_Start() { gameStart = true; }

void GameManager::Game_Start_False() { gameStart = false; }

void GameManager::btnClickedSound() {
  if (!BtnClickedSound || !sfx_on(prefs())) return;
  BtnClickedSound->play_one_shot(BtnClickedSound->clip);
}

void GameManager::weaponswitchSound() {
  if (!BtnClickedSound) return;
  BtnClickedSound->play_one_shot(weaponSwitchClip);
}

}  // namespace hb
