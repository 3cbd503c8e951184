// Helpers shared by every analytics backend's callers.
#include "platform/services/analytics.h"

namespace hb {

std::string numbered_event_name(std::string_view prefix, long long number) {
  return std::string(prefix) + std::to_string(number);
}

void send_design_event(const World& world, std::string_view name) {
  if (auto* analytics = world.service<Analytics>()) analytics->design_event(name);
}

}  // namespace hb
