// A still figure of the owner that holds one pose: asleep on a sofa, reading, fallen. The
// figure's prefab draws each pose as a child named after it ("Sleeping", "Reading",
// "Fallen"); this component shows the child of its pose and hides the others whenever the
// figure is switched on, so a house script shows or hides the figure as a whole.
// May touch: the activation of its own object's pose children.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace hb {

enum class FigurePoseKind { sleeping, reading, fallen };

inline constexpr ui::EnumNames<FigurePoseKind, 3> kFigurePoseNames{{
    {FigurePoseKind::sleeping, "sleeping"},
    {FigurePoseKind::reading, "reading"},
    {FigurePoseKind::fallen, "fallen"},
}};

class FigurePose : public Component {
 public:
  FigurePoseKind pose = FigurePoseKind::sleeping;

  // The child name that draws a pose: "sleeping" is drawn by "Sleeping".
  static std::string child_name(FigurePoseKind pose);

  void on_enable() override { hold(); }
  void hold();
};

template <>
struct FieldCodec<FigurePoseKind> {
  using Codec = ui::EnumFieldCodec<FigurePoseKind, 3>;
  static void read(FigurePoseKind& out, const Json& j, LoadContext&) { Codec::read(kFigurePoseNames, out, j); }
  static Json write(FigurePoseKind v) { return Codec::write(kFigurePoseNames, v); }
  static std::string kind() { return Codec::kind(kFigurePoseNames); }
};

}  // namespace hb
