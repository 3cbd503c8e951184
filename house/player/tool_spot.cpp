// The special buttons' volumes.
#include "house/player/tool_spot.h"

#include <glm/geometric.hpp>

#include "house/player/game_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "state/object_names.h"

namespace hb {

namespace {

// How far the item may settle or be nudged and still count as lying where it was put.
constexpr float kStillThere = 0.75f;

}  // namespace

void ToolSpot::start() {
  if (item) rest_ = item->transform().position();
}

void ToolSpot::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag(names::kPlayerTag)) inside_ = true;
}

void ToolSpot::on_trigger_exit(Collider& other) {
  if (!other.object().compare_tag(names::kPlayerTag)) return;
  inside_ = false;
  if (shown_ && button) button->set_active(false);
  shown_ = false;
}

void ToolSpot::update() {
  if (!inside_) return;
  const bool offer = offers();
  // Only a change is written, so the action's own hiding of its button holds.
  if (offer != shown_ && button) button->set_active(offer);
  if (offer && !shown_ && item) {
    Game_controller* player = Game_controller::Instance.get();
    player->Object_toPick = item;
    player->rb_objecttoPick = item->get_component<RigidBody>();
  }
  shown_ = offer;
}

bool ToolSpot::offers() const {
  const Game_controller* player = Game_controller::Instance.get();
  if (!player || player->Picked_Up) return false;
  if (needs_rope) return player->Rope_Picked && !player->Neighbour_Tied;
  if (!item || !item->active_in_hierarchy()) return false;
  // Carried items hang under the camera.
  const Object* holder = item->parent();
  if (holder && holder->name() == kMainCameraName) return false;
  return glm::distance(item->transform().position(), rest_) <= kStillThere;
}

}  // namespace hb
