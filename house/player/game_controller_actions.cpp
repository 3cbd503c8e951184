// The player controller's everyday actions behind the HUD's buttons: taking a valuable,
// throwing what is carried, eating, keys, the case, automatic and hinged doors, the main gate
// and the lift. The probe (game_controller.cpp) chose the objects they act on.
// May touch: what game_controller.h lists, the take (CollectionManager) and the valuable
// selection (checkItemDistance).
#include <string>

#include "house/outcomes/collection_manager.h"
#include "house/player/check_item_distance.h"
#include "house/player/collectable_script.h"
#include "house/player/door.h"
#include "house/player/game_controller.h"
#include "house/player/level_sequences.h"
#include "platform/services/prefs.h"
#include "platform/render.h"
#include "state/keys.h"
#include "state/sound_rules.h"
#include "state/object_names.h"

namespace hb {

namespace {

// The hand reaches the valuable half a second into the pick animation.
constexpr double kPickReachSeconds = 0.5;
constexpr double kPickCoolDownSeconds = 1.0;
constexpr double kDoorSoundDelay = 0.5;
constexpr double kMainGateSoundDelay = 0.5;
constexpr double kMainGateSwingSeconds = 1.5;
constexpr double kLiftTravelSeconds = 2.1;

}  // namespace

void Game_controller::carry_in_view(Object& carried) {
  Object* camera = main_camera();
  if (!camera) return;
  carried.set_parent(camera);
  carried.transform().set_position(camera->transform().position());
  carried.transform().local_rotation = camera->transform().rotation();
}

// ---------------------------------------------------------------- valuables

void Game_controller::OnclickPick() {
  if (flag("left_pick") || flag("pick")) return;  // a pick is already under way
  invoke([this] { AfterTime(); }, kPickReachSeconds);
  if (pick_sound && sfx_on(prefs())) pick_sound->play();
}

void Game_controller::AfterTime() {
  Object* valuable = Object_toPick.get();
  if (!valuable) return;
  auto* loot = valuable->get_component<CollectableScript>();
  // The hands' flags are cleared by walking too, so two presses can both get here for the
  // same valuable; it is paid once.
  if (loot && loot->taken) return;
  if (loot) loot->taken = true;
  if (rb_objecttoPick) {
    rb_objecttoPick->constraints = kFreezePosition;
    rb_objecttoPick->use_gravity = false;
  }
  valuable->set_active(false);
  carry_in_view(*valuable);
  set_shown(Pick_button, false);
  if (checkItemDistance::Instance) checkItemDistance::Instance->enableItems();
  valuable->set_active(false);  // the selection may have brought it back
  if (!loot) return;
  if (CollectionManager::instance) CollectionManager::instance->Add_Cash(loot->priceReward);
  prefs().add_int(keys::item_key(loot->itemNo), 1);
}

// ---------------------------------------------------------------- carried objects

void Game_controller::OnclickPdrop() {
  if (rb_objecttoPick) {
    rb_objecttoPick->constraints = 0;
    if (Object* camera = main_camera()) rb_objecttoPick->add_force(amount_of_force * camera->transform().forward());
    rb_objecttoPick->use_gravity = true;
  }
  if (Object_toPick) Object_toPick->set_parent(nullptr);
  set_shown(drop_button, false);
  start_level_sequence(*this, Disable_PickforTime());
  after_throw(Object_toPick.get());
}

Sequence Game_controller::Disable_PickforTime() {
  co_await wait_real(kPickCoolDownSeconds);
  set_shown(drop_button, false);
  Picked_Up = false;
  Pick_toEat = false;
}

// ---------------------------------------------------------------- food, keys, the case

void Game_controller::OnclickEat() {
  if (Object_ToEatOrKeyPicked) world().destroy(*Object_ToEatOrKeyPicked);
  set_shown(Eat_Button, false);
  if (Cartoon_eatingPickandDropSoundsource) Cartoon_eatingPickandDropSoundsource->play();
  ++Eated_objectsCounter;
  if (FoodAte_Text && MustEatatleat_Count >= Eated_objectsCounter) {
    FoodAte_Text->text = std::to_string(MustEatatleat_Count - Eated_objectsCounter);
  }
  if (Eated_objectsCounter >= MustEatatleat_Count) Eated_Food = true;
  Pick_toEat = true;
  start_level_sequence(*this, Disable_PickforTime());
}

void Game_controller::OnclickKeyPicked() {
  if (Object_ToEatOrKeyPicked) world().destroy(*Object_ToEatOrKeyPicked);
  set_shown(Pick_Key, false);
  play_click();
  if (Cartoon_eatingPickandDropSoundsource && Pick_sound) Cartoon_eatingPickandDropSoundsource->play_one_shot(Pick_sound);
  ++Numberof_KeysPicked;
  // Each key has its own highlight: the first key's goes with the first key.
  const Ref<Object>& highlight = Numberof_KeysPicked == 1 ? ParticleeffectOverOverKey : ParticleeffectOverOverKey2;
  if (highlight) world().destroy(*highlight);
  Key_Picked = true;
  start_level_sequence(*this, Disable_PickforTime());
}

void Game_controller::OnclickOpenCase() {
  set_shown(Open_Case, false);
  set_shown(close_colliders, true);
  if (Box_OpeningAudiosource) Box_OpeningAudiosource->set_enabled(true);
  if (ParticleeffectOverOverKey) world().destroy(*ParticleeffectOverOverKey);
  if (Object_ToEatOrKeyPicked) {
    if (auto* lid = Object_ToEatOrKeyPicked->get_component<Animator>()) lid->set_enabled(true);
  }
  Case_Opened = true;
}

// ---------------------------------------------------------------- doors

void Game_controller::Open_Door() {
  if (doorToOpen) {
    if (Animator* swing = animator_of(doorToOpen)) swing->set_enabled(true);
    if (auto* door = doorToOpen->get_component<Door>()) door->opened = true;
    // The glow that marks a door to try goes out once it is open.
    if (auto* glow = doorToOpen->get_component_in_children<ParticleEffect>()) glow->object().set_active(false);
  }
  if (door_opening_sound && sfx_on(prefs())) door_opening_sound->play();
  set_shown(openDoorBtn, false);
}

void Game_controller::OnclickOpenDoor() {
  start_level_sequence(*this, Door_Open_Sound());
  if (Animator* swing = animator_of(Door_toOpenClose)) {
    const bool own_swing = Door_toOpenClose->name() == names::kOwnSwingDoorName;
    swing->set_controller(own_swing ? open_controllerdoor_3 : open_controller_0);
    swing->set_enabled(true);
  }
  set_shown(open_button, false);
  door_opened_from_ = transform().position();
  set_shown(close_colliders, true);
  Door_opened = true;
}

Sequence Game_controller::Door_Open_Sound() {
  co_await wait_real(kDoorSoundDelay);
  if (Sound_source && Door_open) Sound_source->play_one_shot(Door_open);
}

void Game_controller::OnclickOpenDoor_Main() {
  if (Animator* swing = animator_of(Door_toOpenClose)) swing->set_enabled(true);
  set_shown(open_mainGateButton, false);
  // From here the gate's own sequence holds the other doors, wherever the player looks.
  gate_offered_ = false;
  Main_doorOpened = true;
  start_level_sequence(*this, Main_Door_Open_Sound());
}

Sequence Game_controller::Main_Door_Open_Sound() {
  co_await wait_real(kMainGateSoundDelay);
  if (Sound_source && main_door_open) Sound_source->play_one_shot(main_door_open);
  co_await wait_real(kMainGateSwingSeconds);
  Door_opened = false;
}

// ---------------------------------------------------------------- the lift

namespace {

void play_on(const Ref<Object>& object, std::string_view state) {
  if (!object) return;
  if (auto* animator = object->get_component_in_parent<Animator>()) animator->play(state);
}

void set_opened(const Ref<Object>& doors, bool opened) {
  if (!doors) return;
  if (auto* door = doors->get_component_in_parent<Door>()) door->opened = opened;
}

}  // namespace

void Game_controller::OpenLift() {
  play_on(liftDoors, "OpenLift");
  set_shown(openLiftBtn, false);
  set_opened(liftDoors, true);
}

void Game_controller::UpperOpenLift() {
  play_on(UpperLiftDoors, "OpenLift");
  set_shown(upperOpenLiftBtn, false);
  set_opened(UpperLiftDoors, true);
}

void Game_controller::CloseLift() {
  play_on(liftDoors, "CloseLift");
  set_shown(closeLiftBtn, false);
  set_opened(liftDoors, false);
  start_level_sequence(*this, RunLift());
}

Sequence Game_controller::RunLift() {
  // The cabin leaves once the doors' closing has played out.
  Animator* doors = animator_of(liftDoors);
  co_await wait_real(doors ? doors->current_state_length(0) : 0.0f);
  const bool going_down = liftUp;
  play_on(liftCabin, going_down ? "LiftCabinDown" : "LiftCabinUp");
  co_await wait_real(kLiftTravelSeconds);
  if (going_down) {
    play_on(liftDoors, "OpenLift");
    liftUp = false;
  } else {
    play_on(UpperLiftDoors, "OpenLift");
    liftUp = true;
  }
  co_await next_frame();
}

}  // namespace hb
