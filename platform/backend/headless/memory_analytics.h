// An analytics service that only remembers what it was sent: tests and bots check the event
// names a flow produced. May touch: nothing but its own lists.
#pragma once

#include <string>
#include <vector>

#include "platform/services/analytics.h"

namespace hb {

class MemoryAnalytics final : public Analytics {
 public:
  void initialise() override { ++initialise_calls; }
  void design_event(std::string_view name) override;
  // As after the menu's first start: what the game sends from now on is recorded at once.
  MemoryAnalytics& started_by_menu() {
    start();
    return *this;
  }

  std::vector<std::string> events;
  int initialise_calls = 0;
  // Events sent while initialise() had not yet been called: the game promises none.
  int events_before_initialise = 0;
};

}  // namespace hb
