// The street-crime controller: runs one of the ten city levels of the "CityMode" scene. It picks
// the level chosen in the selection, places the hidden player, hands over from the cinematic
// to the mission text and the countdown, offers the crime buttons the player looks at, runs
// the crimes and their cut-scenes to the cleared panel, and leaves the scene.
// May touch: the objects, animators and sounds in its fields, the level timer (enabled or
// not), the overlay canvas and the first marker, "RectBox" (found by name), the Prefs ("SFX",
// "CityModeLevelsUnlocked"), the time scale, the scene manager, the advert seam, the Device,
// the analytics seam, the city statics of CommonInfo and CityModeLevelSelection.
//
// Sections (the .cpp files that hold them):
//   [life]       created, start, the per-frame crime-button detector   city_mode_game_controller.cpp
//   [play]       start of play, cinematic skip, pause, walk and run    city_mode_game_controller.cpp
//   [leaving]    Restart, Menu, Next, LoadScene                        city_mode_game_controller.cpp
//   [adverts]    banners, interstitial, click, music                   city_mode_game_controller.cpp
//   [crimes]     the ten crimes and the level completion               city_crimes.cpp
//   [cut-scenes] Level1Complete, Level5Complete                        city_cut_scenes.cpp
#pragma once

#include <memory>
#include <vector>

#include "house/outcomes/level_instruction.h"
#include "house/outcomes/time_manager.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/sequence.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "state/city_mode_link.h"
#include "state/game_guide.h"

namespace hb {

class CityModeGameController : public CityModeLink {
 public:
  // ---- run-time fields
  bool is_Window_Break = false;  // the documents may be taken
  bool is_paused = false;        // set by the pause, never cleared
  bool isOpening = false;        // a lock is being picked; never cleared once set
  bool isSnatched = false;
  bool snatchBriefcase = false;   // level index 2
  bool snatchBriefcase9 = false;  // level index 8
  bool isLevel5 = false;          // level index 4
  bool isLevel5_10 = false;       // level index 9
  bool lookAtPlayer = false;
  bool lookAtPlayer9 = false;
  bool walk = true;  // false: run
  Ref<Object> rec_Box;
  Ref<Object> hud_Canvas;

  // ---- scene-configured: the levels, indexed by city level 0..9
  std::vector<Ref<Object>> levels;
  std::vector<Ref<Object>> poses;   // start position and rotation
  std::vector<Ref<Object>> target;  // what the player faces at the start
  std::vector<Ref<Object>> startCinematic;
  std::vector<Ref<ui::Text>> LevelNo;
  Ref<Object> _player;
  Ref<Object> hands;  // its animator: "idle", "walk", "run", "pick", "attack"
  Ref<ui::Image> runImg;
  std::vector<std::shared_ptr<const ui::Sprite>> runSprites;
  Ref<Object> pickLock;
  Ref<Object> snatch;
  Ref<Object> windowBreak;
  Ref<Object> pickDocs;
  std::vector<Ref<Object>> objectsShowAndHide;
  Ref<Object> skip_StartCinematic;
  Ref<Object> Mission_objective;
  Ref<LevelInstruction> M_objectiveScript;
  Ref<TimeManager> timeManager;
  Ref<GameGuide> gameGuide;
  Ref<Object> ClearPanel;
  Ref<Object> ClearPanel_NextBtn;
  Ref<Object> ClearPanel_ComingSoonBtn;
  Ref<Object> PausePanel;
  Ref<Object> LoadingAdPanel;
  Ref<Object> LoadingPanel;
  Ref<Object> FadeInPanel;
  Ref<Object> AccomplishedPanel;
  Ref<AudioSource> BtnClickedSound;
  Ref<AudioSource> gameplayMusic;
  std::vector<Ref<AudioSource>> movingSfxs;  // 0 walking, 1 running
  Ref<AudioSource> male_PleaseStop;
  Ref<AudioSource> female_PleaseStop;
  Ref<AudioSource> policeSiren;
  Ref<AudioSource> carEngineSfx;
  Ref<AudioSource> runningSfxL2;
  Ref<AudioSource> runningSfxL26;
  Ref<AudioSource> runningSfxL4;
  Ref<AudioSource> runningSfxL47;
  Ref<AudioSource> runningSfxL48;

  // ---- scene-configured: the crimes
  std::shared_ptr<const AnimationClip> picklockAnim;  // its length is the picking time
  Ref<Object> carDoor;
  Ref<Object> bike;
  Ref<Object> bike_10;
  Ref<Object> ladyNecklace;
  Ref<Object> playerNecklace;
  Ref<AudioSource> whistle;
  Ref<Animator> dog;
  Ref<Object> dogCam;
  Ref<Object> ladyPurse;
  Ref<Object> playerPurse;
  Ref<AudioSource> whistle6;
  Ref<Animator> dog6;
  Ref<Object> dogCam6;
  Ref<Object> businessmanBriefcase;
  Ref<ClipPlayer> briefcaseMan;  // clips "hit" and "yelling"
  Ref<AudioSource> punchSfx;
  Ref<Object> cutSceneLevel3;
  Ref<Object> businessmanBriefcase9;
  Ref<Animator> mobileMan;  // triggers "Idle", "Hit", "Yelling"
  Ref<AudioSource> punchSfx9;
  Ref<Object> cutSceneLevel39;
  Ref<Object> windowBreaker;
  Ref<ClipPlayer> windowAnim;
  Ref<AudioSource> windowBreakSfx;
  Ref<Object> smackEffect;
  Ref<AudioSource> theftAlarm;
  Ref<Object> docsObj;
  Ref<Object> cutSceneLevel4;
  Ref<Object> arrowPointer;
  Ref<Object> windowBreaker7;
  Ref<Animator> windowAnim7;
  Ref<AudioSource> windowBreakSfx7;
  Ref<Object> smackEffect7;
  Ref<AudioSource> theftAlarm7;
  Ref<Object> docsObj7;
  Ref<Object> cutSceneLevel47;
  Ref<Object> windowBreaker8;
  Ref<Animator> truck_Anim;
  Ref<AudioSource> windowBreakSfx8;
  Ref<Object> smackEffect8;
  Ref<AudioSource> theftAlarm8;
  Ref<Object> docsObj8;
  Ref<Object> cutSceneLevel48;

  // ---- scene-configured: the cut-scenes of the lock levels
  Ref<Object> cutSceneCamLevel1;
  Ref<Animator> taxiDoor;
  Ref<AudioSource> carUnlockSfx;
  Ref<Object> thief;
  Ref<Object> taxi2;
  Ref<Object> cutSceneLevel5;
  Ref<AudioSource> bikeSfx;
  Ref<Object> cutSceneLevel5_10;
  Ref<AudioSource> bikeSfx_10;

  // ---- [life]
  void created() override;
  void start() override;
  void update() override;

  // ---- [play]
  void OnClickSkip_Instruction();
  void SkipStartCinematic();
  void PauseGame();
  void NavigationDisplay(bool state);
  void RunAndWalk(bool isMoving);
  void Run();
  void ObjectHide_Show(bool value) override;
  void StoplevelSounds() override;
  void disable_gameplay_music() override;
  void cinematic_over() override;

  // ---- [leaving]
  void Restart();
  void Menu();
  void Next();
  Sequence LoadScene(std::string sceneName);

  // ---- [adverts]
  void ShowRecBanner() override;
  void HideRecBanner();
  void ShowAds(bool flag) override;
  Sequence ShowAds_routine();
  void btnClickedSound();
  void PlayGameplayMusic(Object* source);
  void StopGameplayMusic(Object* source);

  // ---- [crimes]
  void PickLockFunc();
  void SnatchFunc();
  void WindowBreak();
  void PickTheDocs();
  Sequence PickRoutine();
  Sequence AttackRoutine();
  Sequence PicklockRoutine();
  Sequence DogStealRoutine();
  Sequence PurseStealRoutine();
  Sequence BriefcaseStealRoutine();
  Sequence BreakWindowRoutine();
  Sequence PickDocsRoutine();
  Sequence CompleteRoutine(int waitVal, Ref<Object> panel);

  // ---- [cut-scenes]
  void Level1Complete();
  void Level5Complete();
  Sequence Level1CutScene();
  Sequence Level5CutScene();

 private:
  void detect_crime_buttons();
  void face_player();
  Animator* hands_animator() const;
  void disable_marker_element() const;
  Sequence animal_steal(Object* lady_prop, Object* player_prop, AudioSource* whistle_sound, Animator* animal,
                        Object* camera);
  Sequence briefcase_first();
  Sequence briefcase_second();
  bool network_and_ads() const;
  // Out-of-range level indexes read as absent, like an unconfigured entry.
  template <class T>
  static T* at(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
  }
};

// The controller of the running city scene, or null outside it.
CityModeGameController* city_controller();

}  // namespace hb
