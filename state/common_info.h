// Values the city selection hands to the city scene, and the name the advert frame's object
// carries. They live for the whole process, so they survive the scene load between the two.
// May touch: nothing.
#pragma once

#include <string>

#include "state/object_names.h"

namespace hb {

class CommonInfo {
 public:
  static inline int LEVEL_LOAD = 0;
  static inline int LOADED_LEVEL = 0;
  static inline std::string MODE_NAME;
  static inline std::string RECT_BOX{names::kRectBoxName};
};

}  // namespace hb
