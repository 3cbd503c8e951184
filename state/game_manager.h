// The scene's game manager: the process-wide "a level is in play" flag and the two sounds every
// screen shares (the button click and the weapon switch). One per house and city scene; other
// components find it by type or through its stored instance. May touch: audio, the Prefs.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class GameManager : public Component {
 public:
  // True exactly while a level is being played: the level timer runs and a win counts only
  // then. Static because it must hold across the components that set and read it.
  static inline bool gameStart = false;
  // The manager of the scene created last; reads null once that scene is gone.
  static inline Ref<GameManager> Instance;

  // Scene-configured: the source whose own clip is the button click.
  Ref<AudioSource> BtnClickedSound;
  // Scene-configured: played through BtnClickedSound.
  std::shared_ptr<const AudioClip> weaponSwitchClip;

  void created() override;

  void Game_Start();
  void Game_Start_False();
  // The click honours the sound setting itself, since every button calls it directly.
  void btnClickedSound();
  // No setting test here: the weapon switch tests it before calling.
  void weaponswitchSound();
};

}  // namespace hb
