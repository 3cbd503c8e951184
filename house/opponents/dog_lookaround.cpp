/*
 * Turns its object towards the player each update, and leaves it alone while Player_obj is null.
 */
#include "house/opponents/dog_lookaround.h"

#include "house/opponents/waypoint_walk.h"

namespace hb {

void Dog_Lookaround::update() {
  if (!Player_obj) return;
  Transform& own = transform();
  own.set_rotation(look_rotation(Player_obj->transform().position() - own.position(), own.rotation()));
}

}  // namespace hb
