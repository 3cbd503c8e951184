// The zone tests the tag "Player" where the dog tests the name: the player's object carries both.
#include "house/opponents/dog_trigger_handler.h"

#include "platform/physics/physics.h"

namespace hb {

void dogTriggerHandler::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag("Player")) set_detection(false);
}

void dogTriggerHandler::on_trigger_exit(Collider& other) {
  if (other.object().compare_tag("Player")) set_detection(true);
}

void dogTriggerHandler::set_detection(bool on) {
  if (!dog) return;
  if (auto* box = dog->get_component<BoxCollider>()) box->set_enabled(on);
}

}  // namespace hb
