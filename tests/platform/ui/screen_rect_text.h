// A screen rect in whole pixels, for the layout tests' messages. May touch: nothing.
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

namespace hb::test {

inline std::string describe(const ui::ScreenRect& r) {
  return "[" + std::to_string(static_cast<int>(r.min.x)) + "," + std::to_string(static_cast<int>(r.min.y)) + " .. " +
         std::to_string(static_cast<int>(r.max.x)) + "," + std::to_string(static_cast<int>(r.max.y)) + "]";
}

}  // namespace hb::test
