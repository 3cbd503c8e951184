// A small house built in code around the player controller: a floor, the player capsule
// with its camera and hands, the HUD's context buttons (hidden, as the HUD starts), and
// helpers that put boxes in the line of sight. Nothing starts until the first frame, so a
// test can set the store and the fields first. The hands play the game's own controller.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "house/player/collectable_script.h"
#include "house/player/door.h"
#include "house/player/game_controller.h"
#include "house/player/gameplay_ui_controller.h"
#include "house/player/looping_sound_effects.h"
#include "platform/animation.h"
#include "platform/core/assets.h"
#include "platform/audio.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/physics/character_mover.h"
#include "platform/packages/joystick.h"
#include "platform/physics/physics.h"
#include "platform/ui/button.h"
#include "tests/house/house_kit.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb::test {

// One frame is an eighth of a second, so eight frames make exactly one second and a 0.75 second
// clip lasts six.
inline constexpr float kFrame = 0.125f;  // exact in binary, so waits land on frames

// The world comes from the base class, so it exists before the member initialisers install
// physics, animation and analytics on it. Those services are in place before the constructor body
// adds any component. The pointers below stay null until build_player and build_hud fill them, and
// the fixture never frees what they point to.
struct PlayerHouse : TestWorld {
  Physics& physics = install_physics(world);
  Animation& animation = install_animation(world);
  MemoryAnalytics& analytics = world.add_service<MemoryAnalytics>().started_by_menu();
  Object* player = nullptr;
  Object* camera = nullptr;
  Object* hud = nullptr;
  Game_controller* gc = nullptr;
  Animator* hands = nullptr;
  GamePlay_UiController* ui = nullptr;
  Joystick* joystick = nullptr;
  ui::Text* price = nullptr;
  Looping_soundEffects* steps = nullptr;

  // The house's build index decides its player rules.
  explicit PlayerHouse(int house = 1) {
    // The house is entered before the player and the HUD are built, so their components are
    // created with the house index already set.
    enter_house(world, house);
    Object& floor = world.create_object("Floor");
    // The box is one unit thick and centred at -0.5, which puts its top face at y = 0. It reaches
    // 30 units from the origin in x and z.
    floor.transform().local_position = {0, -0.5f, 0};
    floor.add_component<BoxCollider>().size = {60, 1, 60};
    // The player must be built first, because build_hud reads its mover and fills in the fields of
    // gc.
    build_player();
    build_hud();
  }

  void step(int n = 1) { frames(n, kFrame); }

  // A box whose near face is `distance` in front of the camera, on a layer.
  Object& ahead(const std::string& name, float distance, int layer = 0, Object* parent = nullptr) {
    // The box is a unit cube, so its centre goes half a unit beyond the distance: for 1.5 the
    // centre is 2.0 ahead and the near face 1.5. The offset runs along world +z, so it holds only
    // while the camera looks that way. The position is set in world space, so a parent does not
    // shift it.
    Object& o = world.create_object(name, parent);
    o.set_layer(layer);
    o.transform().set_position(camera->transform().position() + glm::vec3(0, 0, distance + 0.5f));
    o.add_component<BoxCollider>().size = glm::vec3(1.0f);
    return o;
  }

  // Moves a box out of the line of sight.
  static void aside(Object& o) { o.transform().set_position({30, 0, 30}); }

  // Finds the HUD child by name or creates it, so asking twice gives the same button. Only a new
  // one is hidden, and a later lookup leaves the visibility a test has set.
  Ref<ui::Button> button(const std::string& name) {
    Object* existing = hud->find_child(name);
    Object& o = existing ? *existing : world.create_object(name, hud);
    if (!existing) {
      o.add_component<ui::Button>();
      o.set_active(false);
    }
    return o.get_component<ui::Button>();
  }
  // Works like button() but adds no Button component, for fields that hold a plain object.
  Ref<Object> hud_object(const std::string& name) {
    Object* existing = hud->find_child(name);
    Object& o = existing ? *existing : world.create_object(name, hud);
    if (!existing) o.set_active(false);
    return &o;
  }
  // A null reference counts as hidden. Only the object's own active flag is read, so a hidden
  // parent makes no difference.
  bool shown(const Ref<ui::Button>& b) const { return b && b->object().active_self(); }
  bool shown(const Ref<Object>& o) const { return o && o->active_self(); }

  std::shared_ptr<const AnimatorController> controller(const std::string& name) {
    return world.service<AssetLibrary>()->get<AnimatorController>(name);
  }
  static std::shared_ptr<const AudioClip> clip(const std::string& name, float length) {
    return make_audio_clip(name, length);
  }
  // Creates a new child of the player on each call, even for a name already used, unlike button().
  AudioSource& source(const std::string& name) {
    Object& o = world.create_object(name, player);
    return o.add_component<AudioSource>();
  }

  // Ownership is a stored 1 under a key made from the index: own_tool(2) sets "ShopItem2".
  void own_tool(int index) { prefs.set_int("ShopItem" + std::to_string(index), 1); }

 private:
  void build_player() {
    player = &world.create_object("Player");
    player->set_tag("Player");
    player->transform().local_position = {0, 1, 0};
    player->add_component<CharacterMover>();
    // Physics must not turn the body: the camera is its child, and ahead() relies on the view
    // staying along +z.
    player->add_component<RigidBody>().constraints = kFreezeRotation;
    camera = &world.create_object("MainCamera", player);
    camera->transform().local_position = {0, 0.6f, 0};
    Object& hand_object = world.create_object("Hands", camera);
    world.create_object("ArmL", &hand_object);
    world.create_object("ArmR", &hand_object);
    hands = &hand_object.add_component<Animator>();
    hands->set_controller(controller("hands"));
    gc = &player->add_component<Game_controller>();
    gc->animator = hands;
    steps = &player->add_component<Looping_soundEffects>();
    steps->walkAudioSource = &looping("Walk");
    steps->runningAudioSource = &looping("Run");
  }

  AudioSource& looping(const std::string& name) {
    AudioSource& s = source(name);
    s.clip = clip(name, 0.5f);
    s.loop = true;
    return s;
  }

  void build_hud() {
    hud = &world.create_object("HUD");
    Object& price_label = world.create_object("Price", hud);
    price = &price_label.add_component<ui::Text>();
    price_label.set_active(false);
    Object& stick = world.create_object("Joystick", hud);
    joystick = &stick.add_component<Joystick>();
    joystick->character = player->get_component<CharacterMover>();
    ui = &hud->add_component<GamePlay_UiController>();
    ui->cashPriceText = price;
    ui->Joistick = joystick;
    // Both fields of the controller refer to the same HUD component.
    gc->aGamePlay_UiController = ui;
    gc->Gui_Controls = ui;
    gc->Pick_button = button("Pick");
    gc->drop_button = button("Drop");
    gc->open_button = button("Open");
    gc->open_mainGateButton = button("OpenMainGate");
    gc->Peek_nutton = button("Peek");
    gc->Eat_Button = button("Eat");
    gc->Pick_Key = button("PickKey");
    gc->Open_Case = button("OpenCase");
    gc->openDoorBtn = hud_object("OpenDoor");
    gc->openLiftBtn = hud_object("OpenLift");
    gc->upperOpenLiftBtn = hud_object("UpperOpenLift");
    gc->closeLiftBtn = hud_object("CloseLift");
    // The field takes an object, so the button is added to a plain HUD object, which is already
    // hidden. The image inside needs hiding by itself, because each object has its own active
    // flag.
    Object& lock = *hud_object("PickLock");
    lock.add_component<ui::Button>();
    gc->pick_lock = &lock;
    Object& lock_image = world.create_object("Lock", &lock);
    lock_image.set_active(false);
    gc->pick_lock_child = &lock_image;
  }
};

}  // namespace hb::test
