// Pointing the player's buttons at the object of the volume he walked into. An object he is
// already carrying keeps his hands: walking past a second pot must not swap what he throws.
#include "house/player/offer_to_player.h"

#include "house/player/game_controller.h"
#include "platform/physics/physics.h"

namespace hb {

void OfferToPlayer::on_trigger_enter(Collider& other) {
  Object* thing = offered ? offered.get() : object().parent();
  if (!thing || !other.object().compare_tag("Player")) return;
  auto* controller = other.object().get_component<Game_controller>();
  if (!controller) return;
  if (!carry) {
    controller->Object_ToEatOrKeyPicked = thing;
    return;
  }
  if (controller->Picked_Up) return;
  controller->Object_toPick = thing;
  controller->rb_objecttoPick = thing->get_component<RigidBody>();
}

}  // namespace hb
