/*
 * Offers a search button while the player, hands free, looks straight at this object from within
 * reach, and unlocks its door once searched. Each update compares the new offer with the last one,
 * kept in shown_; Search sets found, which stops further offers.
 */
#include "house/player/hidden_door_search.h"

#include <cstdint>

#include "house/player/door.h"
#include "house/player/game_controller.h"
#include "platform/physics/physics.h"
#include "state/layers.h"

namespace hb {

namespace {

constexpr std::uint32_t kSightMask = ~(1u << kIgnoreRaycastLayer);

// Climbs from the hit object through its parents, so a ray striking a child of the door counts
// too; a null hit gives false.
bool is_part_of(const Object* hit, const Object& door) {
  for (const Object* o = hit; o; o = o->parent()) {
    if (o == &door) return true;
  }
  return false;
}

}  // namespace

bool HiddenDoorSearch::looked_at() const {
  const Game_controller* player = Game_controller::Instance.get();
  Physics* physics = world().service<Physics>();
  Object* camera = player ? player->main_camera() : nullptr;
  if (!physics || !camera) return false;
  const auto hit = physics->raycast(camera->transform().position(), camera->transform().forward(), reach, kSightMask);
  return hit && is_part_of(hit->object, object());
}

void HiddenDoorSearch::update() {
  // Carrying something, the hands are full: no search.
  const Game_controller* player = Game_controller::Instance.get();
  // looked_at() stands last, so no ray is cast once the door is found or while something is
  // carried.
  const bool offer = !found && player && !player->Picked_Up && looked_at();
  // Only a change is written, so the button's own hiding holds.
  if (offer != shown_ && button) button->set_active(offer);
  shown_ = offer;
}

void HiddenDoorSearch::Search() {
  if (found) return;
  found = true;
  if (Game_controller* player = Game_controller::Instance.get()) player->Door_Found = true;
  if (auto* door = object().get_component<Door>()) door->locked = false;
  object().set_layer(layers::kHingedDoor);
  if (button) button->set_active(false);
  // Agrees with the button just hidden, so the next update finds no change to write.
  shown_ = false;
}

}  // namespace hb
