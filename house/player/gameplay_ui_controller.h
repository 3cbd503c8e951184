// The HUD of a house: switches between the gameplay and pause panels, pauses and resumes play
// (time scale, start flag, sounds, music, joystick), restarts the house, leaves for the menu,
// shows the price of the valuable in sight, opens and closes the objective and instruction
// panels, and places the rectangle advert and the interstitial at pause and on result screens.
// It also holds the joystick and the compass/marker overlay canvas that other components
// switch on and off.
// May touch: the objects in its fields, the scene's GameManager, Sound_controller, TimeManager,
// Game_controller and Looping_soundEffects (found by type), the Prefs ("LevelNumber", "SFX",
// "musicState"), the menu's static flags, the SceneManager, the advert seam, the Device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/packages/joystick.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/text.h"

namespace hb {

class Mission_objective;
class Sound_controller;

class GamePlay_UiController : public Component {
 public:
  // ---- fields, in scene order
  std::vector<Ref<Object>> objectsShowWithCloseBtn;  // the playing HUD, shown when play begins
  Ref<ui::Text> cashPriceText;                       // the price label; its object is shown and hidden
  Ref<Sound_controller> Allsound_sources;
  Ref<::hb::Mission_objective> M_objectiveScript;
  Ref<AudioSource> sound_source;
  std::shared_ptr<const AudioClip> button_sound;
  std::vector<Ref<Object>> gameplay_panels;  // [0] gameplay, [1] pause
  Ref<Object> Mission_objective;             // the first objective panel
  Ref<Object> Mission_objective_dubara;      // the objective panel reopened during play
  Ref<Object> Instructions;
  Ref<Object> Third_Person_Controller;  // the player's character object
  Ref<Joystick> Joistick;
  int PanelNumber = 0;
  Ref<AudioSource> gameplay_music;
  Ref<Object> LoadingPanel;
  Ref<Object> loadingAds;
  bool animateWeaponSelector = false;
  Ref<ClipPlayer> weaponSelectorAnim;
  Ref<Object> rec_Box;     // found by the name "RectBox" when the scene leaves it empty
  Ref<Object> hud_Canvas;  // the compass/marker overlay canvas, found by its fixed name

  // ---- life
  void start() override;

  // ---- panels
  void shuffle_panel();
  // 1 resume or play, 2 restart, 3 pause, 4 menu, 5 level-next; other values do nothing.
  void gameplay_buttons(int value);
  void Home_Btn_Clicked();
  void Next_Btn_Clicked();

  // ---- price label
  void Show_Price(int price, const std::string& obj_name);
  void Hide_Price();

  // ---- sounds
  void soundon_buttonclick();
  // Enables the audio source on the given object when music is on.
  void PlayGameplayMusic(Object* source);

  // ---- objective and instruction panels
  void OnClickCloseBUtton();
  void OnClickObjectiveBUtton();
  void OnClickCloseDubaraButton();
  void OnClickInstrButton();
  void OnClickCloseInstrButton();

  void ResetHand();

  // ---- adverts
  void ShowRecBanner();
  void HideRecBanner();
  // Start the interstitial sequence on this HUD, so it lives as long as the HUD does,
  // whoever asks for it (the result screens ask for showAds).
  void showAds();
  void showInterWithLoading();

  // ---- timed sequences
  Sequence ToMenuRoutine();
  Sequence interstitial_routine();

 private:
  void resume();
  void restart();
  void pause();
  void to_menu();
  void level_next();

  void find_overlay_canvas();
  void show_whole_objective_again();
  void set_joystick_active(bool active);
  void set_warning_muted(bool muted);
  void set_music_muted(bool muted);
  void set_stop_all_sounds(bool stop);
  void set_game_start(bool started);
  void game_click();
  bool network_and_ads_ready() const;
  int current_build_index() const;
};

}  // namespace hb
