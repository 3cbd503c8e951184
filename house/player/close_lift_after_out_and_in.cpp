// The lift door closer: the doors it sits under shut behind the player, so the next ride
// starts from closed doors.
#include "house/player/close_lift_after_out_and_in.h"

#include "house/player/door.h"
#include "platform/animation.h"
#include "platform/physics/physics.h"
#include "state/object_names.h"

namespace hb {

void closeLiftAfterOutAndIn::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag(names::kPlayerTag)) return;
  if (auto* door = object().get_component_in_parent<Door>()) door->opened = false;
  if (auto* animator = object().get_component_in_parent<Animator>()) animator->play("CloseLift");
}

}  // namespace hb
