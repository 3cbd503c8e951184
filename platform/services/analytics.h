// The analytics seam: the game reports progress and purchases as design events, a bare name
// each, fire-and-forget. Components reach it as a world service and never learn where the
// events go (a local event log on the desktop, a recorder in tests). May touch: nothing else.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/world.h"

namespace hb {

class Analytics : public Service {
 public:
  // Once per process, before the first event; the menu's first start guards it.
  virtual void initialise() = 0;
  // The name goes out exactly as given: the reports group events by the literal text, so
  // the two blanks before an appended number are part of the name.
  virtual void design_event(std::string_view name) = 0;
};

// "House Mode Level Started  " and 3 give "House Mode Level Started  3".
std::string numbered_event_name(std::string_view prefix, long long number);

// Sends through the world's analytics service; a world without one (a tool, a bare test)
// sends nothing, since analytics must never change the game's flow.
void send_design_event(const World& world, std::string_view name);

}  // namespace hb
