// Looking names up in the design-event catalogue and sending them.
#include "state/design_events.h"

#include <stdexcept>

#include "platform/services/analytics.h"

namespace hb {

const DesignEventEntry& design_event_entry(DesignEvent event) {
  for (const DesignEventEntry& entry : kDesignEvents) {
    if (entry.event == event) return entry;
  }
  // Only a new enumerator left out of the table gets here; the catalogue test lists them all.
  throw std::logic_error("design event missing from the catalogue");
}

std::string_view design_event_name(DesignEvent event) { return design_event_entry(event).name; }

std::string design_event_name(DesignEvent event, long long number) {
  return numbered_event_name(design_event_entry(event).name, number);
}

void send_design_event(const World& world, DesignEvent event) {
  hb::send_design_event(world, design_event_name(event));
}

void send_design_event(const World& world, DesignEvent event, long long number) {
  hb::send_design_event(world, design_event_name(event, number));
}

}  // namespace hb
