// What an object looks like in the 3D view: one of the built-in primitives, sized by the
// object's transform scale, in a material colour and optionally a picture. The window's
// renderer draws every enabled one on an active object; headless runs only carry the data.
// Unit sizes, before the scale: box 1 x 1 x 1, sphere 1 across, capsule and cylinder 1
// across and 2 tall along Y, plane 1 x 1 in XZ facing +Y; a bevel box is the box with its
// edges and corners cut at `bevel` metres, whatever its scale (furniture, doors, frames).
// Glass is see-through by its colour's alpha, reflects the sky at grazing angles and shows a
// highlight of the sun. May touch: nothing outside itself.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_types.h"

namespace hb {

enum class PrimitiveKind { box, sphere, capsule, cylinder, plane, bevel_box };
inline constexpr int kPrimitiveKindCount = 6;

inline constexpr ui::EnumNames<PrimitiveKind, kPrimitiveKindCount> kPrimitiveKindNames{{
    {PrimitiveKind::box, "box"},
    {PrimitiveKind::sphere, "sphere"},
    {PrimitiveKind::capsule, "capsule"},
    {PrimitiveKind::cylinder, "cylinder"},
    {PrimitiveKind::plane, "plane"},
    {PrimitiveKind::bevel_box, "bevel_box"},
}};

// The widest cut a bevel box takes, as a share of its thinnest side: a thin shelf keeps a
// flat face instead of turning into a blade.
inline constexpr float kMaxBevelShare = 0.3f;

class MeshRenderer : public Component {
 public:
  PrimitiveKind primitive = PrimitiveKind::box;
  Color color;
  std::shared_ptr<const ui::Sprite> texture;  // null: the colour alone
  glm::vec2 tiling{1.0f, 1.0f};               // picture repeats across each face
  // Lit by nothing: shows its colour at full strength (lamp shades, screens, the exit sign).
  bool emissive = false;
  bool glass = false;
  float bevel = 0.03f;  // metres cut from each edge of a bevel box; other primitives ignore it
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
