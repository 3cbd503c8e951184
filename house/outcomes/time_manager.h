// The level timer's process-wide flags: they outlive the scene so the city controller and
// the rewarded-video payout can read what the last fail screen did. May touch: nothing.
#pragma once

#include "platform/component.h"

namespace hb {

// The component's behaviour lives with the level timer and fail screens.
class TimeManager : public Component {
 public:
  static inline bool is_failed = false;
  static inline bool extraTime = false;
};

}  // namespace hb
