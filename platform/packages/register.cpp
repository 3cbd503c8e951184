/*
 * Adds the joystick, marker, overlay and tween components to a Registry, each under a text name,
 * with its exposed fields and operations given as member pointers. Joystick goes in first, and its
 * presence stands for the whole set.
 */
#include "platform/packages/register.h"

#include <typeindex>

#include "platform/packages/joystick.h"
#include "platform/packages/markers.h"
#include "platform/packages/tween.h"

namespace hb {

void register_package_types(Registry& registry) {
  // Registering Joystick elsewhere beforehand would make this return without adding the other
  // types.
  if (registry.find(std::type_index(typeid(Joystick)))) return;
  registry.add<Joystick>("Joystick")
      .field("forward_speed", &Joystick::forward_speed)
      .field("side_speed", &Joystick::side_speed)
      .field("character", &Joystick::character)
      .field("on_move", &Joystick::on_move)
      .field("on_move_end", &Joystick::on_move_end)
      .op("set_activated", &Joystick::set_activated)
      .op("release", &Joystick::release);
  // The indicator and icon a marker makes, and its last sight check, stay out: they are run-time
  // state rebuilt on use.
  registry.add<Marker>("Marker")
      .field("indicator", &Marker::indicator)
      .field("icon", &Marker::icon)
      .field("color", &Marker::color)
      .field("offset", &Marker::offset)
      .field("clamp_to_edges", &Marker::clamp_to_edges)
      .field("show_on_compass", &Marker::show_on_compass)
      .field("hidden_behind_walls", &Marker::hidden_behind_walls);
  registry.add<CompassMarkerOverlay>("CompassMarkerOverlay")
      .field("camera_name", &CompassMarkerOverlay::camera_name)
      .field("field_of_view", &CompassMarkerOverlay::field_of_view)
      .field("compass_bar", &CompassMarkerOverlay::compass_bar)
      .field("compass_range", &CompassMarkerOverlay::compass_range)
      .field("edge_margin", &CompassMarkerOverlay::edge_margin);
  // No fields: tweens are started from code; the entry gives them a readable name in dumps.
  registry.add<Tween>("Tween");
}

}  // namespace hb
