// What an object looks like in the 3D view: one of the built-in primitives, sized by the
// object's transform scale, in a material colour and optionally a picture. The window's
// renderer draws every enabled one on an active object; headless runs only carry the data.
// Unit sizes, before the scale: box 1 x 1 x 1, sphere 1 across, capsule and cylinder 1
// across and 2 tall along Y, plane 1 x 1 in XZ facing +Y. May touch: nothing outside itself.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_types.h"

namespace hb {

enum class PrimitiveKind { box, sphere, capsule, cylinder, plane };
inline constexpr int kPrimitiveKindCount = 5;

inline constexpr ui::EnumNames<PrimitiveKind, kPrimitiveKindCount> kPrimitiveKindNames{{
    {PrimitiveKind::box, "box"},
    {PrimitiveKind::sphere, "sphere"},
    {PrimitiveKind::capsule, "capsule"},
    {PrimitiveKind::cylinder, "cylinder"},
    {PrimitiveKind::plane, "plane"},
}};

class MeshRenderer : public Component {
 public:
  PrimitiveKind primitive = PrimitiveKind::box;
  Color color;
  std::shared_ptr<const ui::Sprite> texture;  // null: the colour alone
  glm::vec2 tiling{1.0f, 1.0f};               // picture repeats across each face
  // Lit by nothing: shows its colour at full strength (lamp shades, screens, the exit sign).
  bool emissive = false;
};

}  // namespace hb

namespace hb {

template <>
struct FieldCodec<PrimitiveKind> {
  using Codec = ui::EnumFieldCodec<PrimitiveKind, kPrimitiveKindCount>;
  static void read(PrimitiveKind& out, const Json& j, LoadContext&) { Codec::read(kPrimitiveKindNames, out, j); }
  static Json write(PrimitiveKind v) { return Codec::write(kPrimitiveKindNames, v); }
  static std::string kind() { return Codec::kind(kPrimitiveKindNames); }
};

}  // namespace hb
