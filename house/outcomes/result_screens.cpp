#include "house/outcomes/result_screens.h"

#include "ads/ad_seam.h"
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

}  // namespace hb
