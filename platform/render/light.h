// A light in the 3D view: the sun through a window (directional, along the object's +Z),
// a bulb (point) or a cone (spot, along +Z: the hand-held lamp, the flashlight). The
// component's enabled flag switches it, so the weapon chooser's activation of a hand object
// lights or darkens the house. May touch: nothing outside itself.
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace hb {

enum class LightKind { directional, point, spot };

inline constexpr ui::EnumNames<LightKind, 3> kLightKindNames{{
    {LightKind::directional, "directional"},
    {LightKind::point, "point"},
    {LightKind::spot, "spot"},
}};

class Light : public Component {
 public:
  LightKind kind = LightKind::point;
  Color color;
  float intensity = 1.0f;
  float range = 10.0f;       // world units where a point or spot light has faded to nothing
  float spot_angle = 30.0f;  // full cone angle in degrees
};

template <>
struct FieldCodec<LightKind> {
  using Codec = ui::EnumFieldCodec<LightKind, 3>;
  static void read(LightKind& out, const Json& j, LoadContext&) { Codec::read(kLightKindNames, out, j); }
  static Json write(LightKind v) { return Codec::write(kLightKindNames, v); }
  static std::string kind() { return Codec::kind(kLightKindNames); }
};

}  // namespace hb
