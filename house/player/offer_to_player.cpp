// Pointing the player's buttons at the object of the volume he walked into. An object he is
// already carrying keeps his hands: walking past a second pot must not swap what he throws.
#include "house/player/offer_to_player.h"

#include "house/player/game_controller.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace hb {

void OfferToPlayer::on_trigger_enter(Collider& other) {
  Object* thing = this->thing();
  if (!thing || !other.object().compare_tag("Player")) return;
  auto* controller = other.object().get_component<Game_controller>();
  if (!controller) return;
  player_inside_ = true;
  if (!carry) {
    controller->Object_ToEatOrKeyPicked = thing;
    return;
  }
  if (controller->Picked_Up) return;
  controller->Object_toPick = thing;
  controller->rb_objecttoPick = thing->get_component<RigidBody>();
}

// Leaving the reach of what the hands point at while still in the reach of another loose
// object points them at that one, which the carry button (still on) then acts on.
void OfferToPlayer::on_trigger_exit(Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  player_inside_ = false;
  auto* controller = other.object().get_component<Game_controller>();
  Object* thing = this->thing();
  if (!carry || !controller || controller->Picked_Up || !thing || controller->Object_toPick.get() != thing) return;
  for (OfferToPlayer* reach : world().find_all<OfferToPlayer>()) {
    Object* other_thing = reach->thing();
    if (reach == this || !reach->carry || !reach->player_inside_ || !other_thing) continue;
    if (other_thing->parent() == controller->main_camera()) continue;  // in his hands already
    controller->Object_toPick = other_thing;
    controller->rb_objecttoPick = other_thing->get_component<RigidBody>();
    return;
  }
}

}  // namespace hb
