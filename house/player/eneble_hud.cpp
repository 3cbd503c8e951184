// The overlay switch: the compass and markers appear once the player is inside the house.
#include "house/player/eneble_hud.h"

#include "house/player/gameplay_ui_controller.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"
#include "state/object_names.h"

namespace hb {

void enebleHud::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag(names::kPlayerTag)) return;
  if (auto* hud = world().find_first<GamePlay_UiController>(); hud && hud->hud_Canvas) {
    hud->hud_Canvas->set_active(true);
  }
  object().set_active(false);
}

}  // namespace hb
