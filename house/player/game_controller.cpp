// The player controller's life: creation, scene start, the per-frame countdown and line-of-
// sight probe, movement feedback and the trigger volumes. The button actions live in
// game_controller_actions.cpp.
// May touch: what game_controller.h lists.
#include "house/player/game_controller.h"

#include <cmath>
#include <string>

#include "house/outcomes/level_failed.h"
#include "house/player/collectable_script.h"
#include "house/player/door.h"
#include "house/player/door_closers.h"
#include "house/player/gameplay_ui_controller.h"
#include "house/player/level_sequences.h"
#include "house/player/looping_sound_effects.h"
#include "house/player/weapon_changer.h"
#include "platform/packages/joystick.h"
#include "platform/packages/markers.h"
#include "platform/services/prefs.h"
#include "state/design_events.h"
#include "state/game_manager.h"
#include "state/keys.h"
#include "state/house_rules.h"
#include "state/layers.h"
#include "state/object_names.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

constexpr float kNearProbeLength = 3.0f;
constexpr float kFarProbeLength = 8.0f;
constexpr std::uint32_t kProbeMask = ~(1u << kIgnoreRaycastLayer);


constexpr float kWalkSpeed = 2.0f;
constexpr float kRunSpeed = 3.0f;
constexpr float kVehicleForce = 8000.0f;
constexpr float kVehicleFailDelay = 3.5f;
// The pick animation is a second long; the hands go back to idle after it.
constexpr double kPickAnimationSeconds = 1.0;
// Timed houses stop counting half a second before zero, so the label never shows -1.
constexpr float kTimerDone = 0.5f;
// Tools 0..2 decide the hands' flags.
constexpr int kHandTools = 3;
// Any tool of the catalogue enables the switch-weapons button (see its start step).
constexpr int kSwitchWeaponTools = 5;


}  // namespace

// ---------------------------------------------------------------- life

void Game_controller::created() { Instance = this; }

void Game_controller::start() {
  rb_player = get_component<RigidBody>();
  Timer = Totaltimefor_Level;
  // The chooser is found while it is still active, then hidden until the player asks for it.
  if (weaponChanger* chooser = world().find_first<weaponChanger>()) {
    shopPanel = &chooser->object();
    chooser->object().set_active(false);
  }
  enable_switch_weapons_button();
  // A light button that can hold no light is not offered (it is a dead button to a newcomer).
  if (switch_weapons_btn) switch_weapons_btn->object().set_active(switch_weapons_btn->interactable);
  const HouseRules& rules = house_rules(world());
  if (rules.night_vision_follows_ownership) lock_tool_button(night_vision_btn, night_vision_child, 2);
  if (rules.pick_lock_follows_ownership) {
    lock_tool_button(pick_lock ? Ref<ui::Button>(pick_lock->get_component<ui::Button>()) : nullptr,
                     pick_lock_child, 0);
  }
  send_design_event(world(), DesignEvent::HouseModeLevelStarted, house_number_for_analytics(prefs()));
}

void Game_controller::enable_switch_weapons_button() {
  // Tools 0..2 as the button always went by, and also the flashlight and the lighter, which
  // the chooser's slots need: otherwise a player owning only one of those bought a light he
  // could never hold.
  for (int tool = 0; tool < kSwitchWeaponTools; ++tool) {
    const bool owned = owns_tool(tool);
    if (switch_weapons_btn) switch_weapons_btn->interactable = owned;
    if (switch_weapons_child_sprite) switch_weapons_child_sprite->set_enabled(owned);
    if (owned) return;
  }
}

void Game_controller::lock_tool_button(Ref<ui::Button> button, const Ref<Object>& lock_image, int tool_index) {
  const bool owned = owns_tool(tool_index);
  if (button) button->interactable = owned;
  set_shown(lock_image, !owned);
}

void Game_controller::update() {
  count_down_timed_houses(time().delta_time);
  probe();
}

// ---------------------------------------------------------------- timed houses

void Game_controller::count_down_timed_houses(float dt) {
  if (IstimeBasedfor_Clear && count_down(dt)) {
    MissionAccomplished = true;
    IstimeBasedfor_Clear = false;
  }
  // A house with both flags shares the one timer, so it runs down twice per frame.
  if (Time_Based && count_down(dt)) Time_Based = false;
}

bool Game_controller::count_down(float dt) {
  Timer -= dt;
  if (Time_text) Time_text->text = std::to_string(static_cast<long long>(std::floor(Timer)));
  return Timer <= kTimerDone;
}

// ---------------------------------------------------------------- the probe

void Game_controller::probe() {
  Physics* physics = world().service<Physics>();
  Object* camera = main_camera();
  if (!physics || !camera) return;
  const glm::vec3 origin = camera->transform().position();
  const glm::vec3 direction = transform().forward();
  if (auto near = physics->raycast(origin, direction, kNearProbeLength, kProbeMask)) {
    // Walking up to the gate keeps its offer; anything else in reach hides it.
    if (near->layer != layers::kMainGate) withdraw_gate_offer();
    react_near(*near);
    return;
  }
  hide_probe_buttons();
  hide_pick_lock_in_lock_houses();
  if (Pick_toEat && !Picked_Up) set_shown(Eat_Button, false);
  auto far = physics->raycast(origin, direction, kFarProbeLength, kProbeMask);
  if (!far || far->layer != layers::kMainGate) withdraw_gate_offer();
  if (far) react_far(*far);
}

void Game_controller::react_near(const RayHit& hit) {
  Object& object = *hit.object;
  if (hit.layer == layers::kValuable) {
    set_shown(Pick_button, true);
    set_shown(drop_button, false);
    set_shown(Eat_Button, false);
    set_shown(openDoorBtn, false);
    auto* valuable = object.get_component<CollectableScript>();
    if (aGamePlay_UiController && valuable) aGamePlay_UiController->Show_Price(valuable->priceReward, object.name());
    Object_toPick = &object;
    rb_objecttoPick = object.get_component<RigidBody>();
    return;
  }
  if (hit.layer == layers::kAutomaticDoor) {
    Object* frame = object.parent();
    Door* door = frame ? frame->get_component<Door>() : nullptr;
    if (!door) return;  // a leaf without its door is a scene fault; nothing to open
    if (door->opened || door->locked) {
      if (is_lock_house()) {
        set_shown(pick_lock, true);
        locked_door = frame;
      }
      return;
    }
    doorToOpen = frame;
    Open_Door();
    return;
  }
  react_named(object);
}

void Game_controller::react_named(Object& hit) {
  if (hit.name() == names::kLiftButtonName) {
    liftDoors = hit.parent();
    Door* door = liftDoors ? liftDoors->get_component_in_parent<Door>() : nullptr;
    if (door && !door->opened) set_shown(openLiftBtn, true);
  } else if (hit.name() == names::kLiftInnerButtonName) {
    set_shown(closeLiftBtn, true);
  } else if (hit.name() == names::kUpperLiftButtonName) {
    Door* door = UpperLiftDoors ? UpperLiftDoors->get_component_in_parent<Door>() : nullptr;
    if (door && !door->opened) set_shown(upperOpenLiftBtn, true);
  } else {
    hide_probe_buttons();
    hide_pick_lock_in_lock_houses();
  }
}

void Game_controller::react_far(const RayHit& hit) {
  // The door probe.
  if (hit.layer != layers::kHingedDoor) {
    set_shown(open_button, false);
  } else if (!Door_opened) {
    Door_toOpenClose = hit.object;
    set_shown(open_button, true);
  }
  // The gate probe casts the same ray again and so sees the same object.
  if (hit.layer == layers::kMainGate) {
    if (!Door_opened && !NeedtoPeek_first && PlayertoOpen_mainDoor) {
      Door_toOpenClose = hit.object;
      set_shown(open_mainGateButton, true);
      // Blocks every other door while the gate is in view and, once opened, until the gate's
      // sound sequence ends.
      Door_opened = true;
      gate_offered_ = true;
    }
  } else if (hit.layer == layers::kPeekPoint && !Door_opened) {
    Door_toOpenClose = hit.object;
    if (NeedtoPeek_first) set_shown(Peek_nutton, true);
  }
}

void Game_controller::withdraw_gate_offer() {
  if (!gate_offered_) return;
  gate_offered_ = false;
  set_shown(open_mainGateButton, false);
  Door_opened = false;
}

void Game_controller::hide_probe_buttons() {
  set_shown(openDoorBtn, false);
  set_shown(openLiftBtn, false);
  set_shown(closeLiftBtn, false);
  set_shown(upperOpenLiftBtn, false);
  set_shown(Pick_button, false);
  if (aGamePlay_UiController) aGamePlay_UiController->Hide_Price();
}

void Game_controller::hide_pick_lock_in_lock_houses() {
  if (is_lock_house() && pick_lock && pick_lock->active_self()) pick_lock->set_active(false);
}

// ---------------------------------------------------------------- movement feedback

void Game_controller::Togle_BtnClicked() {
  auto* joystick = world().find_first<Joystick>();
  auto* steps = get_component<Looping_soundEffects>();
  const std::size_t icon = run ? 0 : 1;
  if (runBtnBtn && icon < runBtnSprites.size()) runBtnBtn->sprite = runBtnSprites[icon];
  run = !run;
  if (joystick) joystick->forward_speed = run ? kRunSpeed : kWalkSpeed;
  // Stopping the loop of the mode being entered makes the next Run() start it afresh.
  if (steps && run) steps->Stop_Running_Sound();
  if (steps && !run) steps->Stop_Walking_Sound();
  play_click();
}

void Game_controller::Run() {
  if (auto* steps = get_component<Looping_soundEffects>()) {
    if (run) {
      steps->PlayRun();
    } else {
      steps->Play_Walk();
    }
  }
  set_flag(run ? "run" : "walk", true);
  set_flag("idle", false);
  set_flag("pick", false);
  set_flag("left_pick", false);
  set_flag(run ? "walk" : "run", false);
}

void Game_controller::Idle() {
  if (auto* steps = get_component<Looping_soundEffects>()) steps->PausSound();
  for (int tool = 0; tool < kHandTools; ++tool) set_flag(owns_tool(tool) ? "left_pick" : "pick", false);
  set_flag("idle", true);
  set_flag("run", false);
  set_flag("walk", false);
}

void Game_controller::Pick() {
  // Per tool, so owning some of tools 0..2 and not others raises both flags.
  for (int tool = 0; tool < kHandTools; ++tool) {
    set_flag("idle", false);
    set_flag("run", false);
    set_flag(owns_tool(tool) ? "left_pick" : "pick", true);
  }
  invoke([this] { Idle(); }, kPickAnimationSeconds);
}

// ---------------------------------------------------------------- trigger volumes

void Game_controller::on_trigger_enter(Collider& other) {
  Object& volume = other.object();
  const std::string& name = volume.name();
  if (names::door_closer_index(name) >= 0) {
    if (!Door_opened || !closer_on_openers_side(volume, door_opened_from_)) close_door_behind(name);
  } else if (volume.compare_tag(names::kBusTag) || volume.compare_tag(names::kTukTukTag)) {
    hit_by_vehicle();
  }
  if (volume.compare_tag(names::kFloorNumberTag)) note_floor(name);
}

void Game_controller::close_door_behind(std::string_view closer_name) {
  set_shown(close_colliders, false);
  if (Sound_source && Door_close) Sound_source->play_one_shot(Door_close);
  Animator* door_animator = animator_of(Door_toOpenClose);
  if (door_animator) door_animator->set_enabled(true);
  start_level_sequence(*this, Disable_Animator());
  const std::shared_ptr<const AnimatorController>* closers[] = {&close_controller_0, &close_controller_1,
                                                                 &close_controller_2, &close_controller_3};
  const std::shared_ptr<const AnimatorController>& closing = *closers[names::door_closer_index(closer_name)];
  if (door_animator) {
    door_animator->set_controller(closing);
    door_animator->set_enabled(true);
  }
  start_level_sequence(*this, Disable_Animator());
}

Sequence Game_controller::Disable_Animator() {
  co_await wait_real(Door_close ? Door_close->length : 0.0f);
  if (Animator* door_animator = animator_of(Door_toOpenClose)) door_animator->set_enabled(false);
  Door_opened = false;
}

void Game_controller::hit_by_vehicle() {
  if (rb_player) {
    if (Object* camera = main_camera()) rb_player->add_force(kVehicleForce * camera->transform().forward());
    rb_player->constraints = 0;
    rb_player->constraints = kFreezeRotationX | kFreezeRotationY;
  }
  set_shown(blood_particles, true);
  if (Sound_source && Scream_sound) Sound_source->play_one_shot(Scream_sound);
  if (Gui_Controls && Gui_Controls->Joistick) Gui_Controls->Joistick->set_activated(false);
  if (Failed_script) {
    Failed_script->reason = LossReason::vehicle;
    start_level_sequence(*this, Failed_script->MissionFailed(kVehicleFailDelay));
  }
}

void Game_controller::note_floor(std::string_view floor_name) {
  if (const int floor = names::floor_number(floor_name); floor > 0) Player_On_Floor = floor;
}

// ---------------------------------------------------------------- helpers

Object* Game_controller::main_camera() const {
  if (Object* own = object().find_child(kMainCameraName)) return own;
  return world().find_object(kMainCameraName);
}

Animator* Game_controller::animator_of(const Ref<Object>& object) {
  return object ? object->get_component_in_parent<Animator>() : nullptr;
}

bool Game_controller::is_lock_house() const { return house_rules(world()).pick_lock_at_doors; }

void Game_controller::set_flag(std::string_view name, bool value) {
  if (animator) animator->set_bool(name, value);
}

bool Game_controller::flag(std::string_view name) const { return animator && animator->get_bool(name); }

bool Game_controller::owns_tool(int tool_index) const { return prefs().get_int(keys::shop_item_key(tool_index)) > 0; }

void Game_controller::play_click() {
  if (GameManager* manager = world().find_first<GameManager>()) manager->btnClickedSound();
}

}  // namespace hb
