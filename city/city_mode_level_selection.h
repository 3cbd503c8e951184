// The city level in play, kept for the whole process so the city scene can read what the
// selection screen chose before the load. May touch: nothing.
#pragma once

#include "platform/core/component.h"

namespace hb {

// The component's behaviour lives with the city level selection.
class CityModeLevelSelection : public Component {
 public:
  static inline int cityLevelNum = 0;
};

}  // namespace hb
