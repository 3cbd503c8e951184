// Houses 3, 5 and 6 headless: a whole frame in play (target: at most 167 us, as for house 1)
// and the load of the house's scene with the frame that builds it (target: at most 50 ms). House 5 has its dog, house 6 its
// bus, thirty waypoints and two floors, so each pays for a different watcher.
#include <benchmark/benchmark.h>

#include "app/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "state/game_manager.h"

namespace hb::app {
namespace {

void BM_HouseFrame(benchmark::State& state) {
  const int house = static_cast<int>(state.range(0));
  Engine engine(EngineOptions{});
  auto* scenes = engine.world().service<SceneManager>();
  if (!scenes || !scenes->load(house)) {
    state.SkipWithError("the house did not load");
    return;
  }
  engine.frames(2);
  // Play starts as a player starts it, from the objective panel's play button.
  Object* play = engine.world().find_object("HUD/ObjectivePanel/PlayButton");
  auto* button = play ? play->get_component<ui::Button>() : nullptr;
  if (!button) {
    state.SkipWithError("no play button");
    return;
  }
  button->click();
  engine.frames(60);
  if (!GameManager::gameStart || engine.world().time().time_scale != 1) {
    state.SkipWithError("the house is not in play");
    return;
  }
  for (auto _ : state) engine.frame();
  state.counters["objects"] = static_cast<double>(engine.world().object_count());
}
BENCHMARK(BM_HouseFrame)->Arg(3)->Arg(5)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_HouseLoad(benchmark::State& state) {
  const int house = static_cast<int>(state.range(0));
  Engine engine(EngineOptions{});
  auto* scenes = engine.world().service<SceneManager>();
  if (!scenes) {
    state.SkipWithError("no scene manager");
    return;
  }
  // A load reads and checks the file at once and builds the scene at the end of the frame:
  // the measure is both, with the one frame that builds it.
  for (auto _ : state) {
    if (!scenes->load(house)) {
      state.SkipWithError("the house did not load");
      return;
    }
    engine.frame();
  }
}
BENCHMARK(BM_HouseLoad)->Arg(3)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb::app
