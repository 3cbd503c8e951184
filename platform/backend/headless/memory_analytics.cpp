// The recording analytics service.
#include "platform/backend/headless/memory_analytics.h"

namespace hb {

void MemoryAnalytics::design_event(std::string_view name) {
  if (initialise_calls == 0) ++events_before_initialise;
  events.emplace_back(name);
}

}  // namespace hb
