// The posed figure: one pose child shown, the other pose children hidden; children that draw
// no pose (a book, a blanket) are left as the prefab has them.
#include "house/opponents/figure_pose.h"

#include <cctype>

#include "platform/core/object.h"

namespace hb {

std::string FigurePose::child_name(FigurePoseKind kind) {
  std::string name;
  for (const auto& [value, word] : kFigurePoseNames) {
    if (value == kind) name = word;
  }
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

void FigurePose::hold() {
  const std::string mine = child_name(pose);
  for (const auto& [value, word] : kFigurePoseNames) {
    const std::string name = child_name(value);
    for (Object* child : object().children()) {
      if (child->name() == name) child->set_active(name == mine);
    }
  }
}

}  // namespace hb
