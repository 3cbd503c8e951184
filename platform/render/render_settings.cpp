/*
 * Each ambient read or write searches the world afresh for the first enabled settings, so both use
 * the same component.
 */
#include "platform/render/render_settings.h"

#include "platform/core/world.h"

namespace hb {

RenderSettings* render_settings(const World& world) {
  for (RenderSettings* s : world.find_all<RenderSettings>()) {
    if (s->enabled()) return s;
  }
  return nullptr;
}

Color ambient_light(const World& world) {
  const RenderSettings* s = render_settings(world);
  return s ? s->ambient_color : kDefaultAmbient;
}

void set_ambient_light(World& world, Color color) {
  RenderSettings* s = render_settings(world);
  // Disabled settings count as none here, so a world holding only those gains another object.
  if (!s) s = &world.create_object("RenderSettings").add_component<RenderSettings>();
  s->ambient_color = color;
}

}  // namespace hb
