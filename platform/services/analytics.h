// The analytics seam: the game reports progress and purchases as design events, a bare name
// each, fire-and-forget. Components reach it as a world service and never learn where the
// events go (a local event log on the desktop, a recorder in tests). The SDK is initialised
// once, by the menu's first start; an event the game sends before that (a house started
// from the command line) is kept and delivered right after the initialisation, and at the
// latest when the process ends, so none is lost. May touch: nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"

namespace hb {

class Analytics : public Service {
 public:
  // Once per process, before the first event; the menu's first start guards it.
  virtual void initialise() = 0;
  // The name goes out exactly as given: the reports group events by the literal text, so
  // the two blanks before an appended number are part of the name.
  virtual void design_event(std::string_view name) = 0;

  // ---- the game's side: these keep the promise of "initialised first, nothing lost"
  // Initialises the backend on the first call only, then delivers what was kept, in order.
  void start();
  bool started() const { return started_; }
  // Delivers now once started, else keeps the event for start().
  void send(std::string_view name);
  std::size_t kept_events() const { return kept_.size(); }
  // What is waiting for start(), oldest first.
  const std::vector<std::string>& kept() const { return kept_; }

 private:
  bool started_ = false;
  std::vector<std::string> kept_;
};

// The menu's first start calls this; later calls do nothing.
void initialise_analytics(const World& world);
// When the process ends without having reached the menu, what was kept is delivered then.
void deliver_kept_events(const World& world);

// "House Mode Level Started  " and 3 give "House Mode Level Started  3".
std::string numbered_event_name(std::string_view prefix, long long number);

// Sends through the world's analytics service; a world without one (a tool, a bare test)
// sends nothing, since analytics must never change the game's flow.
void send_design_event(const World& world, std::string_view name);

}  // namespace hb
