// A small city scene for the city tests: the player body carrying the controller, its camera
// and hands, the four crime buttons, the panels, the level timer (off until play), the marker
// overlay, ten level roots with their poses, targets and cinematics, and one target box in
// front of the player that each test tags as the crime object it needs. Nothing starts until
// the first frame, so a test can choose the level and set the store first.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "city/city_mode_game_controller.h"
#include "city/city_mode_level_selection.h"
#include "city/register_city.h"
#include "house/outcomes/register_outcomes.h"
#include "house/player/door.h"
#include "house/player/register_hud.h"
#include "house/player/start_animation_trigger.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/core/assets.h"
#include "platform/core/registry.h"
#include "platform/packages/markers.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/services/device.h"
#include "platform/ui/register.h"
#include "state/common_info.h"
#include "state/register_types.h"
#include "tests/house/outcomes/outcome_fixture.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"
#include "tests/house/house_kit.h"

namespace hb::test::city {

using outcomes::kFrame;
using outcomes::RecordingAds;

// Deliberately different from the 3 s picking sound set up below, so a test can tell that the lock
// follows the animation clip and not the sound.
inline constexpr float kPickingSeconds = 2.5f;

// The services are installed by the member initializers, which run before the constructor's body,
// so they are in place when it makes the first object. The raw pointers are just handles to
// objects of the world; they are null until the constructor fills them and must not be deleted.
struct CityScene : TestWorld {
  Physics& physics = install_physics(world);
  Animation& animation = install_animation(world);
  MemoryAnalytics& analytics = world.add_service<MemoryAnalytics>().started_by_menu();
  Device& device = world.add_service<Device>(world);
  RecordingAds* ads = nullptr;
  Object* player = nullptr;
  Object* camera = nullptr;
  Animator* hands = nullptr;
  CityModeGameController* city = nullptr;
  TimeManager* timer = nullptr;
  Object* joystick = nullptr;
  Object* overlay = nullptr;
  Marker* marker = nullptr;
  Object* box = nullptr;  // in front of the player, 1.5 units away
  Door* box_door = nullptr;
  AudioSource* picking = nullptr;

  // The order of the steps matters: the types are registered and the level chosen before anything
  // is built, the controller needs the player and hands, the level lists need the controller, and
  // the box is placed by the chosen level.
  explicit CityScene(int level = 0) {
    Registry& registry = Registry::instance();
    register_ui_types(registry);
    register_state_types(registry);
    register_outcome_types(registry);
    register_hud_types(registry);
    register_city_types(registry);
    // These fields are static and outlive a scene, so each scene sets them again rather than
    // inherit what the last test left.
    TimeManager::is_failed = false;
    CityModeLevelSelection::cityLevelNum = level;
    CommonInfo::LEVEL_LOAD = level;
    // The loader builds nothing and just reports success. The flush carries the load out now,
    // ahead of the objects made below, instead of on a later frame among them.
    world.request_scene_load({16, "CityMode"}, [](World&) { return true; });
    WorldDriver(world).flush_scene_load();
    ads = &world.create_object("Ads").add_component<RecordingAds>();
    overlay = &world.create_object(std::string(kMarkerCanvasName));
    marker = &world.create_object("Target").add_component<Marker>();
    build_player();
    build_controller();
    build_levels();
    build_box();
    player->set_active(true);  // created now, with its fields set, as a scene load does it
  }
  // Clears the static failure flag once more, so a test that lets the time run out does not affect
  // later tests.
  ~CityScene() { TimeManager::is_failed = false; }

  void step(int n = 1) { frames(n, kFrame); }
  // Adding 0.5 rounds to the nearest whole frame. Without it a quotient such as 24.9999 would be
  // cut down to 24 and the run would end a frame early.
  void run(double s) { step(static_cast<int>(s / kFrame + 0.5)); }
  // Lets the scene start and play begin, as the mission panel's continue button does.
  void begin_play() {
    // The first frame lets the components start; the button's handler is called after that, and
    // the second frame lets its effects show.
    step();
    city->OnClickSkip_Instruction();
    step();
  }

  // An empty reference counts as hidden. Only the object's own flag is read, so a child switched
  // on under a hidden panel still counts as shown.
  static bool shown(const Ref<Object>& o) { return o && o->active_self(); }
  Object& make(const std::string& name, Object* parent = nullptr, bool active = true) {
    Object& o = world.create_object(name, parent);
    o.set_active(active);
    return o;
  }
  // The clip carries the object's name and lasts 5 s, long enough for a sound to be still playing
  // when a test looks a second or two after its start.
  AudioSource& sound(const std::string& name, Object* parent = nullptr, bool active = true) {
    AudioSource& s = make(name, parent, active).add_component<AudioSource>();
    s.clip = test::make_audio_clip(name.c_str(), 5.0f);
    return s;
  }
  // The controller is fetched by name from the world's asset library, so the name must be one that
  // library holds.
  Animator& animator(const std::string& name, const std::string& controller, Object* parent = nullptr) {
    Animator& a = make(name, parent).add_component<Animator>();
    a.set_controller(world.service<AssetLibrary>()->get<AnimatorController>(controller));
    return a;
  }
  // The box in front of the player as the crime object a test needs.
  void look_at_box(const std::string& tag, bool locked = false) {
    // May be called again in the middle of a test: there is one box, and a new tag turns it into
    // the next target, as from window to documents.
    box->set_tag(tag);
    box_door->locked = locked;
    box->set_active(true);
  }
  int events_named(const std::string& name) const {
    return static_cast<int>(std::count(analytics.events.begin(), analytics.events.end(), name));
  }

 private:
  void build_player() {
    // Stays inactive while the controller's fields are filled, so it does not come alive with half
    // of them empty. The constructor activates it last.
    player = &make("Player", nullptr, false);
    player->set_tag("Player");
    camera = &make("MainCamera", player);
    // The same height as the centre of the target box, so a level look straight ahead meets it.
    camera->transform().local_position = {0, 0.6f, 0};
    camera->add_component<Camera>();
    Object& hand_object = make("Hands", camera);
    make("ArmL", &hand_object);
    make("ArmR", &hand_object);
    hands = &hand_object.add_component<Animator>();
    hands->set_controller(world.service<AssetLibrary>()->get<AnimatorController>("hands"));
  }

  void build_controller() {
    city = &player->add_component<CityModeGameController>();
    city->_player = player;
    city->hands = &hands->object();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "picklock";
    clip->length = kPickingSeconds;
    city->picklockAnim = clip;
    city->pickLock = &make("PickLock", nullptr, false);
    picking = &city->pickLock->add_component<AudioSource>();
    picking->clip = test::make_audio_clip("picking", 3.0f);
    // Off until picking begins; tests read this flag to learn whether the picking sound is on.
    picking->set_enabled(false);
    city->snatch = &make("Snatch", nullptr, false);
    city->windowBreak = &make("WindowBreak", nullptr, false);
    city->pickDocs = &make("PickDocs", nullptr, false);
    joystick = &make("Joystick", nullptr, false);
    // One object stands for the whole set of controls, so its active flag tells a test whether the
    // player has them.
    city->objectsShowAndHide = {joystick};
    city->skip_StartCinematic = &make("Skip", nullptr, false);
    city->Mission_objective = &make("Mission", nullptr, false);
    city->ClearPanel = &make("Cleared", nullptr, false);
    // Next starts switched on and coming-soon switched off, so the last level has to change both.
    city->ClearPanel_NextBtn = &make("Next", city->ClearPanel.get());
    city->ClearPanel_ComingSoonBtn = &make("ComingSoon", city->ClearPanel.get(), false);
    city->PausePanel = &make("Pause", nullptr, false);
    city->LoadingAdPanel = &make("LoadingAd", nullptr, false);
    city->LoadingPanel = &make("Loading", nullptr, false);
    city->FadeInPanel = &make("FadeIn", nullptr, false);
    city->AccomplishedPanel = &make("Accomplished", nullptr, false);
    city->gameplayMusic = &sound("Music");
    city->movingSfxs = {&sound("WalkSteps"), &sound("RunSteps")};
    city->female_PleaseStop = &sound("FemaleStop", nullptr, false);
    city->male_PleaseStop = &sound("MaleStop", nullptr, false);
    city->policeSiren = &sound("Siren", nullptr, false);
    Object& timer_object = make("Timer");
    timer = &timer_object.add_component<TimeManager>();
    timer->set_enabled(false);
    timer->failScreen = &make("FailScreen", &timer_object, false);
    timer->rewardedVideoPanel = &make("LuckChance", &timer_object, false);
    city->timeManager = timer;
  }

  void build_levels() {
    // Each pass adds one entry to every list, which keeps the index equal to the level number, 0
    // to 9, across all of them.
    for (int i = 0; i < 10; ++i) {
      const std::string n = std::to_string(i);
      city->levels.push_back(&make("Level" + n, nullptr, false));
      Object& pose = make("Pose" + n);
      // Poses lie 10 units apart, so level 3 starts at x = 30. Each look target is 5 units ahead
      // on z, which makes the player face along z.
      pose.transform().local_position = {static_cast<float>(10 * i), 0, 0};
      city->poses.push_back(&pose);
      Object& look = make("Look" + n);
      look.transform().local_position = {static_cast<float>(10 * i), 0, 5};
      city->target.push_back(&look);
      Object& cinematic = make("Cinematic" + n);
      cinematic.add_component<Animator>();
      cinematic.add_component<StartAnimationTrigger>();
      city->startCinematic.push_back(&cinematic);
      city->LevelNo.push_back(&make("LevelNo" + n).add_component<ui::Text>());
    }
  }

  // Placed where the chosen level puts the player, so the detector's ray meets it.
  void build_box() {
    box = &make("Box", nullptr, false);
    const float x = static_cast<float>(10 * CityModeLevelSelection::cityLevelNum);
    // For level 8 this gives x = 80. The box is 1 unit wide and centred 1.5 ahead, so its near
    // face is 1 unit from the pose.
    box->transform().local_position = {x, 0.6f, 1.5f};
    box->add_component<BoxCollider>().size = glm::vec3(1.0f);
    box_door = &box->add_component<Door>();
  }
};

}  // namespace hb::test::city
