/*
 * Two sequences started together time the son's absence and return, while update follows the
 * father's patrol on its own. The patrol asks for searches through the shared waypoint rule until
 * an unlisted waypoint on a late enough lap triggers the last search and the stop.
 */
#include "house/outcomes/levels/level3_manager.h"

#include "house/opponents/neighbour_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

// CalledOnce starts true, so if waypoints come in rising order the first lap searches at 3, 6, 11,
// 13 and 17. The latch is then false, so the next lap passes 3 and searches again at 6.
const WaypointSearches kSearches{{6, 13}, {3, 11, 17}};
constexpr double kWakeToSearch = 2.5;
constexpr double kLastSearchToStop = 5.0;
constexpr int kLapOfTheLastSearch = 2;

}  // namespace

void Level3_Manager::start() {
  // Both delays run from the same moment, so the return delay must be the longer one, or the son
  // is shown first and hidden afterwards.
  start_sequence(DeactivateNeighbourChild());
  start_sequence(ActivateNeighbourChild());
}

void Level3_Manager::update() {
  const int target = target_index();
  if (kSearches.step(target, CalledOnce)) request_search();
  // An index of -1 is on no list either, so without the range test a missing patrol would count as
  // an unlisted waypoint.
  if (!CallClear && target >= 0 && !kSearches.lists(target) && Neighbour_Controls &&
      Neighbour_Controls->Loop_Counter >= kLapOfTheLastSearch) {
    CallClear = true;
    request_search();
    start_sequence(ActivateClear_Colliders());
  }
}

Sequence Level3_Manager::DeactivateNeighbourChild() {
  co_await wait_real(Time_toDeactivateNeighbour);
  if (Neighbour_child) Neighbour_child->set_active(false);
}

Sequence Level3_Manager::ActivateNeighbourChild() {
  co_await wait_real(Time_re_activateNeighbourChild);
  if (Neighbour_child) Neighbour_child->set_active(true);
  if (Sleeping_nerighbour) Sleeping_nerighbour->set_active(false);
  co_await wait_real(kWakeToSearch);
  request_search();
}

// After the wait this only clears Follow_path; the animation flags are left alone.
Sequence Level3_Manager::ActivateClear_Colliders() {
  co_await wait_real(kLastSearchToStop);
  if (Neighbour_Controls) Neighbour_Controls->Follow_path = false;
}

void Level3_Manager::register_type(Registry& registry) {
  using L = Level3_Manager;
  registry.add<L>("Level3_Manager")
      .inherit<LevelScript>()
      .field("Neighbour_child", &L::Neighbour_child)
      .field("Sleeping_nerighbour", &L::Sleeping_nerighbour)
      .field("Time_toDeactivateNeighbour", &L::Time_toDeactivateNeighbour)
      .field("Time_re_activateNeighbourChild", &L::Time_re_activateNeighbourChild)
      .field("CalledOnce", &L::CalledOnce)
      .field("CallClear", &L::CallClear);
}

}  // namespace hb
