// The carry. The object rides in the lower right of the view, clear of the probe's ray and the
// player's own body; its solid colliders are off while it is held, so it neither stops the burglar
// walking nor hides him from the owner's sight ray. Once the throw has taken it out of the
// hands (no longer under the camera), its colliders come back and it can strike.
#include "house/player/carry_loose_object.h"

#include "house/player/game_controller.h"
#include "platform/physics/physics.h"

namespace hb {

namespace {

const glm::vec3 kInHand{0.25f, -0.3f, 0.7f};

}  // namespace

void CarryLooseObject::start() { controller_ = object().get_component<Game_controller>(); }

void CarryLooseObject::Carry() {
  if (!controller_ || controller_->Picked_Up) return;
  Object* loose = controller_->Object_toPick.get();
  Object* camera = controller_->main_camera();
  if (!loose || !camera || loose->layer() != 9) return;
  if (RigidBody* body = controller_->rb_objecttoPick.get()) {
    body->constraints = kFreezePosition;
    body->use_gravity = false;
    body->velocity = glm::vec3(0.0f);
  }
  set_colliders(*loose, false);
  loose->set_parent(camera);
  loose->transform().local_position = kInHand;
  loose->transform().local_rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  carried = loose;
  controller_->Picked_Up = true;
  if (carry_button) carry_button->set_active(false);
  if (controller_->drop_button) controller_->drop_button->object().set_active(true);
}

void CarryLooseObject::update() {
  if (!carried || carried->parent() == controller_->main_camera()) return;
  set_colliders(*carried, true);
  carried = nullptr;
}

void CarryLooseObject::set_colliders(Object& object, bool on) {
  // Only the solid ones: its reach volume goes on telling the player what he stands by.
  for (Collider* collider : object.get_components<Collider>()) {
    if (!collider->is_trigger) collider->set_enabled(on);
  }
  for (Object* child : object.children()) set_colliders(*child, on);
}

}  // namespace hb
