// The scenario runner's advert commands: switch the simulated network's reachability and
// fill, set its load delay, finish the advert on the screen with or without its reward, send
// the game to the background and back, and check which advert is showing.
#include "app/sim_runner.h"

#include "platform/backend/ad_network/simulated_ad_network.h"
#include "platform/services/device.h"
#include "platform/core/world_driver.h"

namespace hb::app::sim {
namespace {

SimulatedAdNetwork& network_of(World& world) {
  auto* network = world.service<SimulatedAdNetwork>();
  if (!network) throw StepError{"this run has no simulated advert network"};
  return *network;
}

std::string showing_name(const SimulatedAdNetwork& network) {
  const std::optional<AdOnScreen> shown = network.full_screen();
  return shown ? ad_kind_name(shown->kind) : "none";
}

}  // namespace

Runner::Result Runner::run_step(const AdNetworkStep& step) {
  World& world = engine_.world();
  SimulatedAdNetwork& network = network_of(world);
  switch (step.kind) {
    case AdNetworkStep::Kind::network: {
      auto* device = world.service<Device>();
      if (!device) throw StepError{"this run has no Device service"};
      device->set_network_reachable(step.on);
      break;
    }
    case AdNetworkStep::Kind::fill: network.settings().fill = step.on; break;
    case AdNetworkStep::Kind::delay: network.settings().load_delay = step.seconds; break;
    case AdNetworkStep::Kind::finish:
      if (!network.close_full_screen(step.on)) throw StepError{"no advert is on the screen to finish"};
      break;
    case AdNetworkStep::Kind::app_state: WorldDriver(world).set_background(!step.on); break;
  }
  return Result::done();
}

Runner::Result Runner::run_step(const ExpectAdvert& step) {
  const SimulatedAdNetwork& network = network_of(engine_.world());
  if (!step.shown) {
    const std::string showing = showing_name(network);
    return Result::check(showing == step.kind, showing == "none" ? "no advert showing" : showing + " showing");
  }
  bool shown = false;
  for (const AdOnScreen& banner : network.banners_on_screen()) shown |= ad_kind_name(banner.kind) == step.kind;
  return Result::check(shown == *step.shown, shown ? "shown" : "hidden");
}

}  // namespace hb::app::sim
