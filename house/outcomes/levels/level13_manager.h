// House 13's plot, the fisherman's house: the countdown plot, where the fall (on a banana or
// the oil it spills) also disarms his proximity search, and standing up after spotting the
// player hides the fallen figure too.
// May touch: as CountdownPlot, and the searcher's proximity flag.
#pragma once

#include "house/outcomes/levels/countdown_plot.h"

namespace hb {

class Level13_Manager : public CountdownPlot {
 public:
  static void register_type(Registry& registry);

 protected:
  void on_spotted() override;
  void on_fall() override;
};

}  // namespace hb
