/*
 * Checks two things each frame: whether the patrol calls for a search, and whether the outdoor
 * count is high enough to start the finish.
 */
#include "house/outcomes/levels/level7_manager.h"

#include "platform/core/registry.h"

namespace hb {

namespace {

const WaypointSearches kSearches{{11, 23, 29}, {6, 18}};
constexpr int kThrowsToWin = 4;  // more than this many
constexpr float kFinishWait = 3;

}  // namespace

void Level7_manager::update() {
  if (kSearches.step(target_index(), CalledOnce)) request_search();
  // A count of 4 is not enough; 5 is the first that passes.
  if (thrown_out() > kThrowsToWin) finish_once(Call_Once, kFinishWait);
}

void Level7_manager::register_type(Registry& registry) {
  using L = Level7_manager;
  registry.add<L>("Level7_manager")
      .inherit<LevelScript>()
      .field("CalledOnce", &L::CalledOnce)
      .field("Call_Once", &L::Call_Once);
}

}  // namespace hb
