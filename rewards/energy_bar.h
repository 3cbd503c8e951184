// A second five-step meter kept under "Energy", apart from the play meter: nothing in play
// reads it, it only drives its own segments, which fill from the last one backwards.
// Refilled for time away by DataMaster. May touch: its segments, the Prefs ("Energy",
// "StartEnergy") and the log.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class EnergyBar : public Component {
 public:
  std::vector<Ref<Object>> Energyfiller;  // five segments

  void start() override;
  void update() override;

  void IncreaseEnergy();
  void DecreaseEnergy();
};

}  // namespace hb
