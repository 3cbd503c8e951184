// The weapon-shop closer: the gameplay panel coming back must never show the chooser over it.
#include "house/player/disable_obj.h"

namespace hb {

void disableObj::on_enable() {
  if (WeaponShop) WeaponShop->set_active(false);
}

}  // namespace hb
