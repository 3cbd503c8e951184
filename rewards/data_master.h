// Refills the second meter ("Energy") for the time the game was closed: the moment of
// quitting is stored, and the next menu start pays up to five steps by how long ago that was.
// May touch: the Prefs ("Energy", "sysString"), the world's clock and the log.
#pragma once

#include "platform/core/component.h"
#include "platform/services/clock.h"

namespace hb {

class DataMaster : public Component {
 public:
  LocalMoment currentDate;
  LocalMoment oldDate;
  double difference = 0;  // seconds from oldDate to currentDate

  void start() override;
  void update() override;
  void on_application_quit() override;

 private:
  void add_if_at_most(int ceiling, int amount);
};

}  // namespace hb
