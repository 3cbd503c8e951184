// House 8's plot, the professor's library: the countdown plot as it stands.
// May touch: as CountdownPlot.
#pragma once

#include "house/outcomes/levels/countdown_plot.h"

namespace hb {

class Level8_Manager : public CountdownPlot {
 public:
  static void register_type(Registry& registry);
};

}  // namespace hb
