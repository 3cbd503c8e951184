// Only the dog's body counts (the capsule on the object named "Dog"): its wide detection box
// passing through the point must not start a turn early.
#include "house/opponents/turn_dog.h"

#include "house/opponents/dog.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace hb {

void turnDog::on_trigger_enter(Collider& other) {
  if (other.object().name() != "Dog" || !dynamic_cast<CapsuleCollider*>(&other)) return;
  Dog* dog = world().find_first<Dog>();
  if (!dog) return;
  start_sequence(left ? dog->Turn_Left() : dog->Turn_Right());
}

}  // namespace hb
