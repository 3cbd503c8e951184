/*
 * Stateless helpers that look up their objects, services and stored instances afresh on each call
 * and take a missing one as nothing to do or as a false answer. The win test gates the loss:
 * TimeManager asks house_won when a failure is reported and again when the delayed fail screen
 * falls due, so a house won in between shows no fail screen. In a city scene TimeManager skips
 * that test.
 */
#include "house/outcomes/result_screens.h"

#include "ads/ad_seam.h"
#include "house/outcomes/collection_manager.h"
#include "house/outcomes/level_cleared.h"
#include "house/player/game_controller.h"
#include "platform/audio.h"
#include "platform/services/device.h"
#include "platform/packages/markers.h"
#include "state/sound_rules.h"

namespace hb {

void hide_marker_canvas(const World& world) {
  if (Object* canvas = find_marker_canvas(world)) canvas->set_active(false);
}

void hide_named_object(const World& world, std::string_view name) {
  if (Object* found = world.find_object(name)) found->set_active(false);
}

bool network_and_ads_ready(const World& world) {
  const auto* device = world.service<Device>();
  return device && device->network_reachable() && ads::ads_initialized();
}

void play_own_jingle(const Component& component) {
  if (!sfx_on(component.prefs())) return;
  if (auto* source = component.get_component<AudioSource>()) source->play_one_shot(source->clip);
}

int active_build_index(const World& world) { return world.scene().build_index; }

std::string_view loss_text(LossReason reason) {
  switch (reason) {
    case LossReason::caught: return "The owner caught you.";
    case LossReason::time: return "Time ran out.";
    case LossReason::dog: return "The dog caught you.";
    case LossReason::camera: return "A camera saw you.";
    case LossReason::vehicle: return "You were hit by a vehicle.";
    case LossReason::countdown: return "The countdown ran out.";
  }
  // Reached only by a value outside the enumerators; with no default case, a compiler can warn
  // when a new reason lacks its text.
  return "";
}

void show_loss_reason(const Ref<ui::Text>& label, LossReason reason) {
  if (label) label->text = std::string(loss_text(reason));
}

bool house_won(const World& /*world*/) {
  if (const CollectionManager* loot = CollectionManager::instance.get(); loot && loot->level_completed()) return true;
  // The player's object may already be switched off behind the cleared panel; the stored
  // instance still reaches it.
  if (const Game_controller* player = Game_controller::Instance.get()) {
    if (player->MissionAccomplished) return true;
    // The exit's flag counts on its own, so a cleared house is won even while MissionAccomplished
    // is still false.
    if (const auto* cleared = player->get_component<Level_cleared>(); cleared && cleared->Calledonce) return true;
  }
  return false;
}

}  // namespace hb
