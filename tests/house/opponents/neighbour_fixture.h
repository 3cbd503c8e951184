// A small house built in code around the neighbour: the player (a solid capsule tagged
// "Player" with its controller switched off, so only its flags take part), the neighbour with
// his three components, a figure and clip player with clips of chosen lengths, his sound
// sources, a patrol of waypoints, the fail and clear controllers and the HUD's pause button
// and joystick. Nothing starts until the first frame, so a test can set fields first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "house/opponents/neighbour_animation_controller.h"
#include "house/opponents/neighbour_controller.h"
#include "house/opponents/searching_for_player.h"
#include "house/outcomes/level_cleared.h"
#include "house/outcomes/level_failed.h"
#include "house/player/game_controller.h"
#include "house/player/gameplay_ui_controller.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/packages/joystick.h"
#include "platform/physics/physics.h"
#include "platform/ui/button.h"
#include "tests/house/house_kit.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb::test::opponents {

// Eight of these frames make one second and four make 0.5 s. A step such as 0.1 has no exact
// binary form, so summed times could miss a limit by a frame.
inline constexpr float kFrame = 0.125f;  // exact in binary, so waits land on frames

// The clip is handed out as const, so its name, length and loop flag are settled here. Tests
// compare the name with what playing() returns.
inline std::shared_ptr<const AnimationClip> make_anim(const std::string& name, float length, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  return clip;
}

// TestWorld is constructed first and supplies the world. The member initialisers then install the
// services, and only after that does the constructor body create objects, so components are added
// to a world that already has physics, animation and audio. Keep the service members free of any
// dependence on the pointers below them, which are still null at that point.
struct NeighbourHouse : TestWorld {
  Physics& physics = install_physics(world);
  Animation& animation = install_animation(world);
  Audio& audio = install_audio(world);
  MemoryAnalytics& analytics = world.add_service<MemoryAnalytics>().started_by_menu();

  // These pointers don't own anything: the world creates the objects and components, and the build
  // steps fill the pointers in. They are good only as long as the fixture's world.
  Object* player = nullptr;
  Game_controller* gc = nullptr;
  Object* neighbour = nullptr;
  Neighbour_controller* nc = nullptr;
  Searching_forPlayer* search = nullptr;
  Neighbour_animationController* anim = nullptr;
  ClipPlayer* clips = nullptr;
  AudioSource* footsteps = nullptr;
  AudioSource* voice = nullptr;
  AudioSource* phone = nullptr;
  AudioSource* punch = nullptr;
  AudioSource* doors = nullptr;
  Level_failed* failed = nullptr;
  Object* failed_panel = nullptr;
  Level_cleared* cleared = nullptr;
  Object* exit = nullptr;
  Object* peek_marker = nullptr;
  Object* closers = nullptr;
  ui::Button* pause = nullptr;
  Joystick* joystick = nullptr;

  // The house's build index decides the neighbour's house rules. The neighbour stands at the
  // origin facing +Z; the player far away at +X, out of every radius.
  explicit NeighbourHouse(int house = 2) {
    // The order matters. The house is entered before any object exists, and the neighbour comes
    // last because his wiring copies gc, cleared, failed, pause and hud_ui. Built earlier, he
    // would silently be given null pointers.
    enter_house(world, house);
    build_player();
    build_outcomes();
    build_hud();
    build_neighbour();
  }

  void step(int n = 1) { frames(n, kFrame); }
  void run_for(double s) { seconds(s, kFrame); }

  Object& waypoint(const std::string& name, glm::vec3 position) {
    Object& w = world.create_object(name);
    w.transform().set_position(position);
    // The path keeps the order of the calls, so waypoints must be added in the order he is to walk
    // them.
    nc->Neighbour_Path.push_back(&w);
    return w;
  }

  // A solid box (a wall, a door panel) centred at `position`.
  Object& box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0, Object* parent = nullptr) {
    Object& o = world.create_object(name, parent);
    o.transform().set_position(position);
    o.set_layer(layer);
    o.add_component<BoxCollider>().size = size;
    return o;
  }

  // A trigger volume around the neighbour's position, so it reports him in the next step.
  Object& volume_on_him(const std::string& name, const std::string& tag = "Untagged", int layer = 2) {
    Object& o = world.create_object(name);
    o.set_tag(tag);
    o.set_layer(layer);
    // The position is read once, at the call, and the volume isn't his child. If he walks on, it
    // stays behind.
    o.transform().set_position(neighbour->transform().position());
    auto& c = o.add_component<BoxCollider>();
    c.is_trigger = true;
    // The cube reaches 0.75 to each side of his position, well beyond his capsule's radius of
    // 0.35, so the two overlap from the start.
    c.size = glm::vec3(1.5f);
    return o;
  }

  void place_player(glm::vec3 position) { player->transform().set_position(position); }
  glm::vec3 his_position() const { return neighbour->transform().position(); }
  glm::vec3 his_facing() const { return neighbour->transform().forward(); }
  std::string playing() const { return clips->playing_clip(); }

  // A searching neighbour's tuning used by most search tests.
  void tune_search(float between = 0.5f, float found = 10, float rotate = 6, float max_time = 5) {
    // With the defaults, checks are 0.5 s (four frames) apart. A player 4 away is within both
    // radii and makes him stop and turn, one 7 away is found without stopping him, and one 12 away
    // isn't found.
    search->Duration_inbetweenSearches = between;
    search->Playerfound_distance = found;
    search->Rotate_towardsdistance = rotate;
    search->Searching_maxtime = max_time;
  }

 private:
  void build_player() {
    player = &world.create_object("Player");
    player->set_tag("Player");
    player->transform().set_position({40, 0, 0});
    auto& capsule = player->add_component<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    // Being kinematic, the player isn't moved by gravity or collisions, so he stays where
    // place_player puts him.
    player->add_component<RigidBody>().is_kinematic = true;
    gc = &player->add_component<Game_controller>();
    // Switched off, the component can still be reached through gc, and tests set flags such as
    // MissionAccomplished on it directly.
    gc->set_enabled(false);
    peek_marker = &world.create_object("PeekMarker");
    gc->particle_effectsoverPeekpoint = peek_marker;
  }

  void build_outcomes() {
    Object& outcomes = world.create_object("Outcomes");
    failed = &outcomes.add_component<Level_failed>();
    failed_panel = &world.create_object("FailedPanel");
    // The panel starts inactive, so finding it active later means something in the run switched it
    // on.
    failed_panel->set_active(false);
    failed->Failed_panel = failed_panel;
    Object& clear_object = world.create_object("Clear");
    cleared = &clear_object.add_component<Level_cleared>();
    cleared->set_enabled(false);  // only its flags take part here
    exit = &world.create_object("Exit");
    exit->set_active(false);
    cleared->clear_collider = exit;
  }

  void build_hud() {
    Object& hud = world.create_object("HUD");
    auto& ui = hud.add_component<GamePlay_UiController>();
    ui.set_enabled(false);
    Object& stick = world.create_object("Joystick", &hud);
    joystick = &stick.add_component<Joystick>();
    // The stick is wired only into this controller. The search is given the controller as
    // GUI_Controller, not the joystick itself.
    ui.Joistick = joystick;
    Object& pause_object = world.create_object("Pause", &hud);
    pause = &pause_object.add_component<ui::Button>();
    // Kept for wire_search, which runs later from build_neighbour.
    hud_ui = &ui;
  }

  void build_neighbour() {
    neighbour = &world.create_object("Neighbour");
    neighbour->set_tag("Neighbour");
    auto& capsule = neighbour->add_component<CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    auto& body = neighbour->add_component<RigidBody>();
    // The house has no floor, so a body under gravity would fall. Kinematic and without gravity,
    // he keeps his place unless code moves him, and a test can compare his standing position
    // exactly.
    body.is_kinematic = true;
    body.use_gravity = false;

    Object& figure = world.create_object("Figure", neighbour);
    clips = &figure.add_component<ClipPlayer>();
    // No clip starts by itself, so whatever playing() reports was started by code.
    clips->play_automatically = false;

    Object& sounds = world.create_object("Sounds", neighbour);
    // Each source gets a child object of its own, so one can be played or stopped without touching
    // the others.
    auto source = [&](const char* name) { return &world.create_object(name, &sounds).add_component<AudioSource>(); };
    footsteps = source("Footsteps");
    voice = source("Voice");
    phone = source("Phone");
    punch = source("Punch");
    doors = source("Doors");

    // All three components are added before any wiring because they refer to one another: the
    // controller needs the search and the animation, and both of those need the controller.
    nc = &neighbour->add_component<Neighbour_controller>();
    search = &neighbour->add_component<Searching_forPlayer>();
    anim = &neighbour->add_component<Neighbour_animationController>();
    wire_controller();
    wire_search();
    wire_animation();
  }

  void wire_controller() {
    nc->Player_obj = gc;
    nc->Clear_script = cleared;
    nc->anim_onNeighbour = anim;
    nc->Player_search = search;
    // At 2 units a second he covers 0.25 in one frame of 0.125 s.
    nc->Speed = 2;
    // Footsteps and voice are also in the animation controller's list, so both components can act
    // on the same two sources. The doors source is listed only here.
    nc->Sound_sources = {footsteps, voice, doors};
    nc->main_door_open = make_audio_clip("main_door_open", 1.6f);
    closers = &world.create_object("Closers");
    closers->set_active(false);
    nc->Close_colliders = closers;
  }

  void wire_search() {
    search->Anim_Neighbour = anim;
    search->Neighbour_controls = nc;
    search->GUI_Controller = hud_ui;
    // Here Player_obj is the player's object, while the field of the same name on the neighbour's
    // controller holds the Game_controller.
    search->Player_obj = player;
    search->Game_Controls = gc;
    search->Pause_Button = pause;
  }

  void wire_animation() {
    anim->Player_controls = gc;
    anim->Neighbour_controls = nc;
    anim->level_getfailed = failed;
    anim->walking_anim = make_anim("walk", 1.0f, true);
    anim->running_anim = make_anim("run", 0.6f, true);
    anim->idle_anim = make_anim("idle", 3.0f, true);
    anim->talking_onphone_anim = make_anim("phone", 3.0f, true);
    anim->Pointing_anim = make_anim("point", 2.5f, false);
    anim->Kicking_anim = make_anim("kick", 1.5f, false);
    anim->Punching_anim = make_anim("punch", 1.0f, true);
    // Every clip assigned above has to be in this list too. One left out would be set on the
    // controller but unknown to the clip player.
    for (const auto& c : {anim->walking_anim, anim->running_anim, anim->idle_anim, anim->talking_onphone_anim,
                          anim->Pointing_anim, anim->Kicking_anim, anim->Punching_anim}) {
      clips->add_clip(c);
    }
    anim->sound_sources = {footsteps, voice, phone, punch};
    anim->running_soundsource = footsteps;
    // This must come before running_sound is set below, which copies the clip from this source and
    // would otherwise be left empty.
    footsteps->clip = make_audio_clip("footsteps_run", 0.5f);
    anim->talking_onPhoneSoundsource = phone;
    anim->punching_sounsource = punch;
    anim->Hello_thereSoundsource = voice;
    anim->Walking_sound = make_audio_clip("footsteps_walk", 0.75f);
    anim->running_sound = footsteps->clip;
    anim->talking_onphone_sound = make_audio_clip("phone_talk", 2.0f);
    anim->punching_sound = make_audio_clip("punch", 0.25f);
    anim->Hello_there_sound = make_audio_clip("hello", 1.0f);
    anim->Let_himPunched_forT = 4;
  }

  // Although declared last, this is set to null before the constructor body runs, so the value
  // build_hud stores isn't overwritten.
  GamePlay_UiController* hud_ui = nullptr;
};

}  // namespace hb::test::opponents
