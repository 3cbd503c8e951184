// The player controller's tools and special actions: switching the hand-held light, night
// vision, the pick lock, the binoculars offer, peeking at the owner, carrying the banana and
// the dynamite (and what happens once they are thrown: the oil spill, the blast), taking the
// rope and tying the owner up.
// May touch: what game_controller.h lists, the weapon chooser, the scene's ambient light,
// the owner's phone call and audio sources.
#include <cstddef>
#include <utility>

#include "house/opponents/neighbour_controller.h"
#include "house/player/door.h"
#include "house/player/game_controller.h"
#include "house/player/level_sequences.h"
#include "house/player/weapon_changer.h"
#include "platform/audio.h"
#include "platform/render/render_settings.h"
#include "platform/services/prefs.h"
#include "state/game_manager.h"
#include "state/house_rules.h"
#include "state/object_names.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

// The old hands are out of sight this long before the new ones come up.
constexpr double kWeaponChangeSeconds = 0.7;
constexpr double kPickLockSeconds = 3.0;
constexpr double kBinocularsTextSeconds = 1.5;
// The banana lies this long before its oil has spread.
constexpr double kOilSpreadSeconds = 3.0;
// The fuse burns, then the blast shows this long before the dynamite is gone.
constexpr double kFuseSeconds = 2.5;
constexpr double kBlastSeconds = 2.5;
// The rope goes round him, he struggles, then he is tied; the knock on the head comes last.
constexpr double kRopeSeconds = 2.5;
constexpr double kStruggleSeconds = 3.0;
constexpr double kTiedToThudSeconds = 1.0;

// The entry of list at index, or nullptr when the index is outside it or the entry is empty.
template <class T>
T* entry(const std::vector<Ref<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void unmute_all(Object& object) {
  for (auto* source : object.get_components<AudioSource>()) source->set_mute(false);
  for (Object* child : object.children()) unmute_all(*child);
}

}  // namespace

// ---------------------------------------------------------------- where the sequences run

// ---------------------------------------------------------------- the hand-held light

void Game_controller::Switch_Weapon(int Value) {
  weapon_num = Value;
  start_level_sequence(*this, Change_Weapon_routine());
  if (auto* chooser = world().find_first<weaponChanger>()) chooser->lighterChange(Value);
  if (sfx_on(prefs())) {
    if (auto* manager = world().find_first<GameManager>()) manager->weaponswitchSound();
  }
}

Sequence Game_controller::Change_Weapon_routine() {
  // The hands that lower are those shown when the switch began, even if another switch
  // comes inside the wait; both switches end on the slot chosen last.
  const Ref<Game_controller> self = this;
  const Ref<Animator> lowering = animator;
  if (lowering) lowering->set_bool("hide", true);
  co_await wait_game(kWeaponChangeSeconds);
  if (!self) co_return;
  if (lowering) lowering->set_bool("hide", false);
  for (const Ref<Object>& hands : Weapons) set_shown(hands, false);
  if (Object* hands = entry(Weapons, weapon_num)) {
    hands->set_active(true);
    animator = hands->get_component<Animator>();
  }
  const bool has_icon = weapon_num >= 0 && static_cast<std::size_t>(weapon_num) < switch_weapons_child_sprites.size();
  if (switch_weapons_child_sprite && has_icon) {
    switch_weapons_child_sprite->sprite = switch_weapons_child_sprites[static_cast<std::size_t>(weapon_num)];
  }
  co_await next_frame();
}

// ---------------------------------------------------------------- night vision

void Game_controller::Activate_Night_Vision(Object* night_vision) {
  if (!night_vision) return;
  const bool turning_on = !night_vision->active_self();
  night_vision->set_active(turning_on);
  const Color taken = turning_on ? night_vision_color : night_vision_off_color;
  if (night_vision_bool) set_ambient_light(world(), taken);
  play_click();
}

// ---------------------------------------------------------------- the pick lock

void Game_controller::Open_door_using_pick_lock(Object* pick_lock_btn) {
  if (pick_lock_used_) return;
  pick_lock_used_ = true;
  start_level_sequence(*this, Opening_door_routine(pick_lock_btn));
}

Sequence Game_controller::Opening_door_routine(Ref<Object> indicator) {
  const Ref<Game_controller> self = this;
  set_shown(indicator, true);
  co_await wait_game(kPickLockSeconds);
  if (!self) co_return;
  set_shown(indicator, false);
  set_shown(openDoorBtn, true);
  // The button stays where the probe shows it, but without its picture it is gone for good.
  if (pick_lock) {
    if (auto* image = pick_lock->get_component<ui::Image>()) image->set_enabled(false);
  }
  if (locked_door) {
    if (auto* door = locked_door->get_component<Door>()) door->locked = false;
  }
  co_await next_frame();
}

// ---------------------------------------------------------------- binoculars

void Game_controller::Purchase_Binoculors(Object* purchase_text) {
  start_level_sequence(*this, display_purchase_binoculors_text(purchase_text));
}

Sequence Game_controller::display_purchase_binoculors_text(Ref<Object> text) {
  set_shown(text, true);
  co_await wait_game(kBinocularsTextSeconds);
  set_shown(text, false);  // static: safe without the controller
}

// ---------------------------------------------------------------- peeking at the owner

void Game_controller::OnclickPeek_Button() {
  if (Objectto_peekthrough) {
    if (auto* peek = Objectto_peekthrough->get_component<Animator>()) peek->set_enabled(true);
  }
  set_shown(particle_effectsoverPeekpoint, false);
  set_shown(Peek_nutton, false);
  NeedtoPeek_first = false;
  // On the owner's own object, which pause leaves on and which the call cannot outlive.
  if (Neighbour_Controls) Neighbour_Controls->start_sequence(Neighbour_Controls->Done_withTalking());
  // The phone call was silent until now. The owner's voices hang below him, so every source
  // on him is heard from here on.
  if (Object* owner = world().find_with_tag(names::kNeighbourTag)) unmute_all(*owner);
}

// ---------------------------------------------------------------- banana and dynamite

void Game_controller::OnclickPick_banana() {
  carry_special_object();
  set_shown(Pick_banana, false);
  if (house_rules(world()).oil_spill) set_shown(ParticleeffectOverOverKey2, false);
  if (Cartoon_eatingPickandDropSoundsource && Pick_sound) Cartoon_eatingPickandDropSoundsource->play_one_shot(Pick_sound);
  Picked_Up = true;
}

void Game_controller::OnclickPick_Explosive() {
  carry_special_object();
  set_shown(Pick_Explosive, false);
  if (Object_toPick && Object_toPick->compare_tag(names::kExplosiveTag)) set_shown(ParticleeffectOverOverKey, false);
  if (Cartoon_eatingPickandDropSoundsource && Pick_sound) Cartoon_eatingPickandDropSoundsource->play_one_shot(Pick_sound);
  Picked_Up = true;
}

void Game_controller::carry_special_object() {
  if (rb_objecttoPick) {
    rb_objecttoPick->constraints = kFreezePosition;
    rb_objecttoPick->use_gravity = false;
  }
  // Unlike a valuable it stays active: it is carried in view until thrown.
  if (Object_toPick) carry_in_view(*Object_toPick);
}

void Game_controller::after_throw(Object* thrown) {
  if (thrown && house_rules(world()).oil_spill && thrown->compare_tag(names::kBananaTag)) start_level_sequence(*this, Activating_Oil());
  if (Cartoon_eatingPickandDropSoundsource && Drop_sound) Cartoon_eatingPickandDropSoundsource->play_one_shot(Drop_sound);
  if (thrown && thrown->compare_tag(names::kExplosiveTag) && !exploding_) {
    exploding_ = true;
    start_level_sequence(*this, Exploding(thrown));
  }
}

Sequence Game_controller::Activating_Oil() {
  const Ref<Game_controller> self = this;
  co_await wait_real(kOilSpreadSeconds);
  if (!self || !Oil_Object) co_return;
  if (Banana_ObjectLevel13) Oil_Object->transform().set_position(Banana_ObjectLevel13->transform().position());
  Oil_Object->set_active(true);
}

Sequence Game_controller::Exploding(Ref<Object> thrown) {
  const Ref<Game_controller> self = this;
  co_await wait_real(kFuseSeconds);
  if (!self) co_return;
  set_shown(Dynamite_Explosion, true);
  if (ExplosionAudioSource) ExplosionAudioSource->set_enabled(true);
  set_shown(Dynamite, false);
  co_await wait_real(kBlastSeconds);
  if (!self) co_return;
  // What goes is the dynamite that was thrown: the probe may have pointed Object_toPick at a
  // valuable in the meantime, and that must not vanish with the blast.
  if (thrown) world().destroy(*thrown);
  Explsion_Occured = true;
  exploding_ = false;
}

// ---------------------------------------------------------------- the rope

void Game_controller::OnclickPick_Rope() {
  if (Object_toPick) world().destroy(*Object_toPick);
  set_shown(Pick_rope, false);
  if (Cartoon_eatingPickandDropSoundsource && Pick_sound) Cartoon_eatingPickandDropSoundsource->play_one_shot(Pick_sound);
  Rope_Picked = true;
}

void Game_controller::OnclickPdrop_Tie() {
  start_level_sequence(*this, Tieing());
  set_shown(Drop_Rope, false);
  if (Cartoon_eatingPickandDropSoundsource && Drop_sound) Cartoon_eatingPickandDropSoundsource->play_one_shot(Drop_sound);
  Rope_Picked = false;
}

Sequence Game_controller::Tieing() {
  const Ref<Game_controller> self = this;
  set_shown(Rope_Tobetied, true);
  co_await wait_real(kRopeSeconds);
  if (!self) co_return;
  if (Rope_Tobetied && Rope_Tobetied->parent()) {
    if (auto* pose = Rope_Tobetied->parent()->get_component<Animator>()) pose->set_enabled(true);
  }
  co_await wait_real(kStruggleSeconds);
  if (!self) co_return;
  Neighbour_Tied = true;
  co_await wait_real(kTiedToThudSeconds);
  if (!self) co_return;
  if (Hitted_HeadSoundSource) Hitted_HeadSoundSource->set_enabled(true);
}

}  // namespace hb
