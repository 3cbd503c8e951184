// The house owner's movement, doors and the things that trip or strike him.
// May touch: what neighbour_controller.h lists.
#include "house/opponents/neighbour_controller.h"

#include <string>

#include "house/opponents/neighbour_animation_controller.h"
#include "house/opponents/searching_for_player.h"
#include "house/opponents/waypoint_walk.h"
#include "house/outcomes/level_cleared.h"
#include "house/player/door_closers.h"
#include "house/player/game_controller.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "state/house_rules.h"
#include "state/layers.h"
#include "state/object_names.h"

namespace hb {

namespace {

constexpr int kDoorVoice = 2;         // Sound_sources[2] carries the door sounds
constexpr float kDoorRayLength = 5.0f;
// The door ray looks along the world's +Z axis, not along his facing: the houses' doors are
// laid out for that, and a neighbour walking past a door to his side must not open it.
constexpr glm::vec3 kDoorRayDirection{0.0f, 0.0f, 1.0f};
constexpr float kKickDistance = 1.0f;
constexpr double kMainDoorSwing = 1.5;  // real seconds before another door can be opened


// The main door's animator sits on the hit part's parent, or, when the parts hang lower
// (each wing under its own hinge), on the nearest ancestor that has one.
Object* main_door_of(Object& part) {
  Object* door = part.parent() ? part.parent() : &part;
  for (Object* o = door; o; o = o->parent()) {
    if (o->get_component<Animator>()) return o;
  }
  return door;
}

// Every part of the main door that the ray could see again.
void retire_main_door_layer(Object& door) {
  for (Object* child : door.children()) {
    if (child->layer() == layers::kMainGate) child->set_layer(0);
    retire_main_door_layer(*child);
  }
}

}  // namespace

// ---------------------------------------------------------------- life

void Neighbour_controller::start() {
  if (Sound_sources.size() > kDoorVoice) Doors_soundSource = Sound_sources[kDoorVoice];
  Count_Length = static_cast<int>(Neighbour_Path.size());
  Loop_Counter = 1;
  if (Neighbour_Path.empty()) {
    log::warning("Neighbour_controller on \"" + object().path() + "\": no waypoints, he will not patrol");
  }
}

void Neighbour_controller::update() {
  const float dt = time().delta_time;
  if (!Using_phone && Follow_path) {
    walk_patrol(dt);
  } else if (Walk_towardsPlayer) {
    run_at_player(dt);
  }
  if (Opendoors) look_for_doors();
}

// ---------------------------------------------------------------- movement

void Neighbour_controller::walk_patrol(float dt) {
  const int length = static_cast<int>(Neighbour_Path.size());
  if (length == 0) return;
  // A countdown that points past the path (a level script or a scene value) starts over.
  keep_countdown_in_range(Count_Length, length);
  const Object* waypoint = Neighbour_Path[static_cast<std::size_t>(waypoint_target_index(length, Count_Length))].get();
  if (!waypoint) return;  // a removed waypoint: he waits rather than walks to nowhere
  const float left = step_towards(transform(), waypoint->transform().position(), Speed, dt);
  if (count_down_waypoint(Count_Length, length, left).wrapped) ++Loop_Counter;
}

void Neighbour_controller::run_at_player(float dt) {
  if (!Player_obj) return;
  const float left = step_towards(transform(), Player_obj->transform().position(), Speed, dt);
  if (!(left < kKickDistance)) return;
  if (anim_onNeighbour) start_sequence(anim_onNeighbour->Neighbour_KickingPlayer());
  Walk_towardsPlayer = false;
  if (anim_onNeighbour) anim_onNeighbour->isrunning = false;
}

Sequence Neighbour_controller::Done_withTalking() {
  co_await wait_real(time_forPhonetalk);
  Follow_path = true;
  Using_phone = false;
  if (anim_onNeighbour) {
    anim_onNeighbour->isrunning = true;
    anim_onNeighbour->istalking_onPhone = false;
  }
}

// ---------------------------------------------------------------- doors

void Neighbour_controller::look_for_doors() {
  Physics* physics = world().service<Physics>();
  if (!physics) return;
  const auto hit = physics->raycast(transform().position(), kDoorRayDirection, kDoorRayLength);
  if (!hit || !hit->object) return;
  if (hit->layer == layers::kHingedDoor && Dooris_closed) {
    open_interior_door(*hit->object);
  } else if (hit->layer == layers::kMainGate && Dooris_closed) {
    open_main_door(*hit->object);
  }
}

void Neighbour_controller::open_interior_door(Object& door) {
  Door_to_OpenClose = &door;
  door_opened_from_ = transform().position();
  if (auto* animator = door.get_component<Animator>()) {
    animator->set_controller(door.name() == names::kOwnSwingDoorName ? open_controllerdoor_3 : open_controller_0);
    animator->set_enabled(true);
  }
  Dooris_closed = false;
  if (Close_colliders) Close_colliders->set_active(true);
}

void Neighbour_controller::open_main_door(Object& hit) {
  start_sequence(Main_Door_Open_Sound());
  if (house_rules(world()).main_door_arms_exit && Clear_script) {
    if (Clear_script->clear_collider) Clear_script->clear_collider->set_active(true);
    Clear_script->Now = true;
  }
  if (Player_obj && Player_obj->particle_effectsoverPeekpoint) Player_obj->particle_effectsoverPeekpoint->set_active(false);
  if (Player_search) Player_search->ShouldSearchfor_palyer = true;
  Object* door = main_door_of(hit);
  if (auto* animator = door->get_component<Animator>()) animator->set_enabled(true);
  // Once per level: the door's parts leave the main-door layer for good.
  retire_main_door_layer(*door);
}

Sequence Neighbour_controller::Main_Door_Open_Sound() {
  co_await wait_real(0);
  if (Doors_soundSource && main_door_open) Doors_soundSource->play_one_shot(main_door_open);
  co_await wait_real(kMainDoorSwing);
  Dooris_closed = true;
}

void Neighbour_controller::close_door(std::string_view closer_name) {
  const int index = names::door_closer_index(closer_name);
  if (Close_colliders) Close_colliders->set_active(false);
  const std::shared_ptr<const AnimatorController>* closers[] = {&close_controller_0, &close_controller_1,
                                                                 &close_controller_2, &close_controller_3};
  if (Door_to_OpenClose) {
    if (auto* animator = Door_to_OpenClose->get_component<Animator>()) {
      animator->set_controller(*closers[index]);
      animator->set_enabled(true);
    }
  }
  Dooris_closed = true;
}

// ---------------------------------------------------------------- what he walks into

void Neighbour_controller::on_trigger_enter(Collider& other) {
  const Object& entering = other.object();
  if (names::door_closer_index(entering.name()) >= 0 &&
      (Dooris_closed || !closer_on_openers_side(entering, door_opened_from_))) {
    close_door(entering.name());
  }
  struck_in_house_4(entering);
  if (entering.compare_tag(names::kBananaTag) || entering.compare_tag(names::kOilTag)) isSlipped = true;
  if (entering.compare_tag(names::kFloorNumberTag)) note_floor(entering.name());
}

void Neighbour_controller::on_collision_enter(const Contact& contact) {
  if (!contact.other) return;
  const Object& other = contact.other->object();
  struck_in_house_4(other);
  if (other.compare_tag(names::kBananaTag)) isSlipped = true;
}

void Neighbour_controller::struck_in_house_4(const Object& other) {
  if (!house_rules(world()).strike || other.layer() != layers::kThrowable || spotted()) return;
  Follow_path = false;
  Neighbour_Hitted = true;
  if (anim_onNeighbour) anim_onNeighbour->isrunning = false;
}

void Neighbour_controller::note_floor(std::string_view floor_name) {
  if (const int floor = names::floor_number(floor_name); floor > 0) Neighbour_On_Floor = floor;
}

bool Neighbour_controller::spotted() const { return Player_search && Player_search->Spotted; }

}  // namespace hb
