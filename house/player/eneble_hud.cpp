// The overlay switch: the compass and markers appear once the player is inside the house.
#include "house/player/eneble_hud.h"

#include "house/player/gameplay_ui_controller.h"
#include "platform/physics/physics.h"
#include "platform/core/world.h"
#include "state/object_names.h"

namespace hb {

// A freshly loaded house (a restart) reports the volume the player starts in at its first
// physics step, before any component has started: the HUD has not found the overlay yet and
// would switch it off again as it starts. The switch then waits for the HUD.
void enebleHud::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag(names::kPlayerTag)) return;
  auto* hud = world().find_first<GamePlay_UiController>();
  if (hud && !hud->started()) {
    player_inside_ = true;
    return;
  }
  if (hud && hud->hud_Canvas) hud->hud_Canvas->set_active(true);
  object().set_active(false);
}

void enebleHud::update() {
  if (!player_inside_) return;
  auto* hud = world().find_first<GamePlay_UiController>();
  if (hud && !hud->started()) return;
  player_inside_ = false;
  if (hud && hud->hud_Canvas) hud->hud_Canvas->set_active(true);
  object().set_active(false);
}

}  // namespace hb
