// Helpers shared by every analytics backend's callers.
#include "platform/services/analytics.h"

namespace hb {

// Holds back events sent before the backend is ready, then passes them on in order once start()
// has run. The free functions look the service up in the world and do nothing without one.
std::string numbered_event_name(std::string_view prefix, long long number) {
  return std::string(prefix) + std::to_string(number);
}

void Analytics::start() {
  if (started_) return;
  started_ = true;
  initialise();
  std::vector<std::string> kept;
  // The swap leaves kept_ empty, so kept_events() reads zero afterwards.
  kept.swap(kept_);
  for (const std::string& name : kept) design_event(name);
}

void Analytics::send(std::string_view name) {
  if (started_) {
    design_event(name);
  } else {
    kept_.emplace_back(name);
  }
}

void send_design_event(const World& world, std::string_view name) {
  if (auto* analytics = world.service<Analytics>()) analytics->send(name);
}

void initialise_analytics(const World& world) {
  if (auto* analytics = world.service<Analytics>()) analytics->start();
}

void deliver_kept_events(const World& world) {
  auto* analytics = world.service<Analytics>();
  // With nothing kept, the backend is not initialised.
  if (analytics && analytics->kept_events() > 0) analytics->start();
}

}  // namespace hb
