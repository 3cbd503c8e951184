// The carry. The object rides in the lower right of the view, clear of the probe's ray and the
// player's own body; its solid colliders are off while it is held, so it neither stops the burglar
// walking nor hides him from the owner's sight ray. Once the throw has taken it out of the
// hands (no longer under the camera), its colliders come back and it can strike.
#include "house/player/carry_loose_object.h"

#include "house/player/game_controller.h"
#include "house/player/offer_to_player.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/physics/physics.h"

namespace hb {

namespace {

const glm::vec3 kInHand{0.25f, -0.3f, 0.7f};
constexpr int kLooseLayer = 9;

}  // namespace

void CarryLooseObject::start() { controller_ = object().get_component<Game_controller>(); }

void CarryLooseObject::Carry() {
  if (!controller_ || controller_->Picked_Up) return;
  Object* loose = loose_in_reach();
  Object* camera = controller_->main_camera();
  if (!loose || !camera) return;
  controller_->Object_toPick = loose;
  controller_->rb_objecttoPick = loose->get_component<RigidBody>();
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
  if (carried && carried->parent() != controller_->main_camera()) {
    set_colliders(*carried, true);
    carried = nullptr;
  }
  offer_carry();
}

Object* CarryLooseObject::loose_in_reach() const {
  Object* in_hand_parent = controller_->main_camera();
  Object* pointed = controller_->Object_toPick.get();
  Object* other = nullptr;
  for (const OfferToPlayer* reach : world().find_all<OfferToPlayer>()) {
    Object* thing = reach->thing();
    if (!reach->carry || !reach->player_inside() || !thing || thing->layer() != kLooseLayer) continue;
    if (thing->parent() == in_hand_parent || thing->pending_destroy()) continue;
    if (thing == pointed) return thing;
    if (!other) other = thing;
  }
  return other;
}

// A pot in reach and a valuable in sight at once: TAKE acts on what he looks at and the pick-up
// button gives way until the look leaves it. Both at once, the one act key took the button drawn
// on top, PICK UP, whose hands the look had pointed at the valuable, and nothing happened.
void CarryLooseObject::offer_carry() {
  if (!controller_ || !carry_button || controller_->Picked_Up) return;
  const ui::Button* take = controller_->Pick_button.get();
  const bool taking = take && take->object().active_in_hierarchy();
  const bool offered = carry_button->active_self();
  const bool offer = !taking && loose_in_reach() != nullptr;
  if (offer != offered) carry_button->set_active(offer);
}

void CarryLooseObject::set_colliders(Object& object, bool on) {
  // Only the solid ones: its reach volume goes on telling the player what he stands by.
  for (Collider* collider : object.get_components<Collider>()) {
    if (!collider->is_trigger) collider->set_enabled(on);
  }
  for (Object* child : object.children()) set_colliders(*child, on);
}

}  // namespace hb
