// A small house for the HUD tests: a scene manager over a throwaway content folder (the menu
// and two houses), the device and a recording advert controller, and the HUD with the objects
// it switches: panels, covers, the price label, the joystick, the overlay canvas, the player
// with its footstep loops, the music, the game manager's click and the sound controller.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ads/ad_seam.h"
#include "house/player/gameplay_ui_controller.h"
#include "house/player/looping_sound_effects.h"
#include "platform/audio.h"
#include "platform/services/device.h"
#include "platform/packages/joystick.h"
#include "platform/packages/markers.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"
#include "state/game_manager.h"
#include "state/menu_flags.h"
#include "state/sound_controller.h"
#include "tests/house/house_kit.h"
#include "tests/platform/temp_dir.h"
#include "tests/platform/test_world.h"

namespace hb::test::hud {

// Stands in for the advert controller: counts what the HUD asks of it.
class RecordingAds : public Component, public ads::AdPlacements {
 public:
  int interstitials = 0;
  int rect_shown = 0;
  int rect_hidden = 0;
  // initialized() returns this value, so a test can set it to false to play an advert controller
  // that is not up yet.
  bool ready = true;

  // The recorder registers itself as the live placements on creation, so adding the component in
  // build_house is all the wiring the adverts need.
  void created() override { ads::set_live_placements(*this, *this); }
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedVideo() override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowRectBanner() override { ++rect_shown; }
  void HideRectBanner() override { ++rect_hidden; }
  bool initialized() const override { return ready; }
};

// One-shots a source has started (its own clip aside).
inline int one_shots(const AudioSource& source) {
  // Only voices not marked as main count: a source playing its own clip with two clicks on top of
  // it gives 2, not 3.
  int count = 0;
  for (const AudioSource::Voice& v : source.voices()) count += v.main ? 0 : 1;
  return count;
}

class HudTest : public ::testing::Test {
 protected:
  static constexpr int kHouse = 3;
  static constexpr float kDt = 0.125f;  // exact in binary, so waits land on frames

  // The order matters. The content files must exist before the scene manager loads from them, and
  // the house must be loaded before build_house adds objects to it. The last frame runs only after
  // all the HUD's fields are set, because the HUD reads them from its start onwards.
  HudTest() {
    write_content();
    scenes = &world.add_service<SceneManager>(world, content.path());
    device = &install_device(world);
    // EXPECT is used because the ASSERT macros return from the function they stand in, which a
    // constructor does not allow.
    EXPECT_TRUE(scenes->load(kHouse));
    tw.frames(1, kDt);
    build_house();
    tw.frames(1, kDt);  // the HUD starts
  }

  // Statics outlive the fixture object, so they are reset on both sides of a test. SetUp runs
  // after the constructor, so the HUD's first frame has already passed by then and relies on the
  // reset done by the previous TearDown.
  void SetUp() override { reset_statics(); }
  void TearDown() override { reset_statics(); }

  // Adds the menu and splash flags to the shared house reset. A new static that the HUD reads or
  // writes belongs here too, or its value leaks into the next test.
  static void reset_statics() {
    reset_house_statics();
    MenuControllerStatics::isNext = false;
    MenuControllerStatics::Calledfrom_LevelsNext = false;
    splashScriptStatics::fromHome = false;
  }

  // Writes the smallest content that allows real scene changes: the menu at index 0, the house
  // under test at 3 and a following house at 4. Each scene holds a single named root, as
  // build_house supplies the rest.
  void write_content() {
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::create_directories(content / "prefabs");
    write_bytes(content / "scenes/catalogue.json",
                R"([{"index": 0, "name": "MainMenu", "file": "menu.json"},
                    {"index": 3, "name": "House03", "file": "house03.json"},
                    {"index": 4, "name": "House04", "file": "house04.json"}])");
    write_bytes(content / "scenes/menu.json", R"({"scene": "MainMenu", "objects": [{"name": "MenuRoot"}]})");
    write_bytes(content / "scenes/house03.json", R"({"scene": "House03", "objects": [{"name": "HouseRoot"}]})");
    write_bytes(content / "scenes/house04.json", R"({"scene": "House04", "objects": [{"name": "HouseRoot"}]})");
  }

  // The object is created first and switched afterwards, before any frame runs, so a child passed
  // as inactive is already off when the HUD starts.
  Object& child(Object& parent, const char* name, bool active = true) {
    Object& o = world.create_object(name, &parent);
    o.set_active(active);
    return o;
  }

  // Creates the objects and points the fixture's members at them. Each call overwrites those
  // members, so after reenter_house they refer to the new objects and no longer to those of the
  // earlier load.
  void build_house() {
    ads_controller = &world.create_object("Ads").add_component<RecordingAds>();

    Object& manager_object = world.create_object("GameManager");
    click = &manager_object.add_component<AudioSource>();
    // The clip is far longer than the 0.125 s frames, so a started click does not run out before
    // one_shots can count it.
    click->clip = make_audio_clip("sounds/click", 100);
    manager_object.add_component<GameManager>().BtnClickedSound = click;
    sound_controller = &world.create_object("Sounds").add_component<Sound_controller>();

    player = &world.create_object("Player");
    player->set_tag("Player");
    footsteps = &player->add_component<Looping_soundEffects>();
    run_source = &player->add_component<AudioSource>();
    walk_source = &player->add_component<AudioSource>();
    // Both footstep sources get the same settings but a clip object each, and both loop, so they
    // go on until something stops them.
    for (AudioSource* s : {run_source, walk_source}) {
      s->clip = make_audio_clip("sounds/steps", 0.5f);
      s->loop = true;
    }
    footsteps->runningAudioSource = run_source;
    footsteps->walkAudioSource = walk_source;

    Object& music_object = world.create_object("Music");
    music = &music_object.add_component<AudioSource>();
    music->clip = make_audio_clip("sounds/music", 60);
    music->loop = true;

    canvas = &world.create_object(std::string(kMarkerCanvasName));
    rect_box = &world.create_object("RectBox");
    rect_box->set_active(false);

    Object& hud_object = world.create_object("HUD");
    hud = &hud_object.add_component<GamePlay_UiController>();
    // The HUD has its own click source apart from the game manager's, so a test can tell which of
    // the two a press sounded on.
    hud_click = &hud_object.add_component<AudioSource>();
    hud->sound_source = hud_click;
    hud->button_sound = make_audio_clip("sounds/hud_click", 100);
    gameplay_panel = &child(hud_object, "GameplayPanel", false);
    pause_panel = &child(hud_object, "PausePanel");
    loading_panel = &child(hud_object, "LoadingPanel", false);
    loading_ads = &child(hud_object, "LoadingAds", false);
    objective = &child(hud_object, "Objective");
    objective_again = &child(hud_object, "ObjectiveAgain", false);
    instructions = &child(hud_object, "Instructions", false);
    playing_hud = &child(hud_object, "PlayingHud", false);
    price = &child(hud_object, "Price", false).add_component<ui::Text>();
    // The joystick hangs under the gameplay panel, which starts switched off, so it is not active
    // in the hierarchy until that panel is shown.
    joystick = &child(*gameplay_panel, "Joystick").add_component<Joystick>();

    hud->gameplay_panels = {gameplay_panel, pause_panel};
    hud->LoadingPanel = loading_panel;
    hud->loadingAds = loading_ads;
    hud->Mission_objective = objective;
    hud->Mission_objective_dubara = objective_again;
    hud->Instructions = instructions;
    hud->objectsShowWithCloseBtn = {playing_hud};
    hud->cashPriceText = price;
    hud->Joistick = joystick;
    hud->Third_Person_Controller = player;
    hud->gameplay_music = music;
    hud->Allsound_sources = sound_controller;
  }

  // Frames until a background load has put the scene in place, bounded so a hang fails.
  void frames_until_scene(int build_index) {
    // Each round runs one frame and then sleeps for a millisecond, which gives the loading thread
    // real time to work. After 1000 rounds the loop gives up without reporting anything, so
    // callers must check the active scene themselves.
    for (int i = 0; i < 1000 && scenes->active_index() != build_index; ++i) {
      tw.frames(1, kDt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Back in the house with a fresh HUD, as after a load of the house.
  void reenter_house() {
    // A failed ASSERT leaves only this helper, not the calling test. After a successful load,
    // pointers copied from the fixture before the call must not be used.
    ASSERT_TRUE(scenes->load(kHouse));
    tw.frames(1, kDt);
    build_house();
    tw.frames(1, kDt);
  }

  // Pauses from play, as the pause button does.
  void play_then_pause() {
    // Button 1 starts play and button 3 pauses it. No frame runs between the two, so the test sees
    // the state exactly as the presses left it.
    hud->gameplay_buttons(1);
    hud->gameplay_buttons(3);
  }

  // Members are destroyed in reverse order, so the world goes before the content folder it was
  // loaded from. The world reference is bound to tw and must stay below it. The raw pointers
  // further down own nothing: the objects belong to the world.
  TempDir content;
  TestWorld tw;
  World& world = tw.world;
  SceneManager* scenes = nullptr;
  Device* device = nullptr;
  RecordingAds* ads_controller = nullptr;
  AudioSource* click = nullptr;
  Sound_controller* sound_controller = nullptr;
  Object* player = nullptr;
  Looping_soundEffects* footsteps = nullptr;
  AudioSource* run_source = nullptr;
  AudioSource* walk_source = nullptr;
  AudioSource* music = nullptr;
  Object* canvas = nullptr;
  Object* rect_box = nullptr;
  GamePlay_UiController* hud = nullptr;
  AudioSource* hud_click = nullptr;
  Object* gameplay_panel = nullptr;
  Object* pause_panel = nullptr;
  Object* loading_panel = nullptr;
  Object* loading_ads = nullptr;
  Object* objective = nullptr;
  Object* objective_again = nullptr;
  Object* instructions = nullptr;
  Object* playing_hud = nullptr;
  ui::Text* price = nullptr;
  Joystick* joystick = nullptr;
};

}  // namespace hb::test::hud
