// Names of the advertising seam's values, and the host's frame step.
#include "platform/services/ads_sdk.h"

#include "platform/core/world_driver.h"

#include <array>
#include <utility>

namespace hb {
namespace {

// Keeps the spelling of each advert kind and position in one table per enum, so the name and parse
// functions agree in both directions. Lookups are linear and exact, down to letter case and the
// hyphen or underscore. The frame step is separate: it asks the advert service first and runs the
// world's frame only when nothing holds the game.
constexpr std::array<std::pair<AdKind, const char*>, 5> kKindNames{{
    {AdKind::banner, "banner"},
    {AdKind::rect_banner, "rect-banner"},
    {AdKind::interstitial, "interstitial"},
    {AdKind::rewarded, "rewarded"},
    {AdKind::app_open, "app-open"},
}};

constexpr std::array<std::pair<AdPosition, const char*>, 7> kPositionNames{{
    {AdPosition::top, "top"},
    {AdPosition::bottom, "bottom"},
    {AdPosition::top_left, "top_left"},
    {AdPosition::top_right, "top_right"},
    {AdPosition::bottom_left, "bottom_left"},
    {AdPosition::bottom_right, "bottom_right"},
    {AdPosition::center, "center"},
}};

}  // namespace

const char* ad_kind_name(AdKind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) return name;
  }
  // Not a table entry, so parsing this text back gives nullopt.
  return "?";
}

std::optional<AdKind> parse_ad_kind(std::string_view name) {
  for (const auto& [k, n] : kKindNames) {
    if (name == n) return k;
  }
  return std::nullopt;
}

const char* ad_position_name(AdPosition position) {
  for (const auto& [p, name] : kPositionNames) {
    if (p == position) return name;
  }
  return "?";
}

std::optional<AdPosition> parse_ad_position(std::string_view name) {
  for (const auto& [p, n] : kPositionNames) {
    if (name == n) return p;
  }
  return std::nullopt;
}

const char* app_state_name(AppState state) { return state == AppState::background ? "Background" : "Foreground"; }

bool step_world(World& world, float real_dt) {
  // A world without an advert service fails this test and gets its normal frame. While held, the
  // real time goes to the advert alone.
  if (auto* sdk = world.service<AdsSdk>(); sdk && sdk->holds_application()) {
    sdk->hold_step(real_dt);
    return false;
  }
  WorldDriver(world).frame(real_dt);
  return true;
}

}  // namespace hb
