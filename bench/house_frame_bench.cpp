// A whole frame of a house headless (house 1, then the later houses): every component, physics, animation, audio and sequences,
// as the scenario runner and the bots play it. Target: at most 167 us a frame, which is what
// playing a house 500 times faster than real time at 60 frames a second asks.
#include <benchmark/benchmark.h>

#include "app/engine.h"
#include "platform/scene/scene_manager.h"
#include "state/game_manager.h"

namespace hb::app {
namespace {

void BM_House01Frame(benchmark::State& state) {
  Engine engine(EngineOptions{});
  auto* scenes = engine.world().service<SceneManager>();
  if (!scenes || !scenes->load(1)) {
    state.SkipWithError("house 1 did not load");
    return;
  }
  engine.frames(2);
  // Play starts as when the objective panel is closed: the timer, the neighbour and the
  // probe all run from here.
  GameManager::gameStart = true;
  engine.frames(60);
  for (auto _ : state) engine.frame();
  state.counters["objects"] = static_cast<double>(engine.world().object_count());
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_House01Frame)->Unit(benchmark::kMicrosecond);

// The same frame in the houses built since, by build index: house 4's open loft of loose
// pots, house 7's villa with its camera and garden counter, house 8's library on two floors.
void BM_HouseFrame(benchmark::State& state) {
  const int house = static_cast<int>(state.range(0));
  Engine engine(EngineOptions{});
  auto* scenes = engine.world().service<SceneManager>();
  if (!scenes || !scenes->load(house)) {
    state.SkipWithError("the house did not load");
    return;
  }
  engine.frames(2);
  GameManager::gameStart = true;
  engine.frames(60);
  for (auto _ : state) engine.frame();
  state.counters["objects"] = static_cast<double>(engine.world().object_count());
}
BENCHMARK(BM_HouseFrame)->Arg(4)->Arg(7)->Arg(8)->Unit(benchmark::kMicrosecond);

// Loading a house's scene from its file, as the menu's PLAY does. Target: at most 50 ms.
void BM_HouseLoad(benchmark::State& state) {
  const int house = static_cast<int>(state.range(0));
  Engine engine(EngineOptions{});
  auto* scenes = engine.world().service<SceneManager>();
  if (!scenes) {
    state.SkipWithError("no scene manager");
    return;
  }
  for (auto _ : state) {
    if (!scenes->load(house)) {
      state.SkipWithError("the house did not load");
      return;
    }
    engine.frames(1);  // the scene is built at the end of this frame
  }
}
BENCHMARK(BM_HouseLoad)->Arg(4)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb::app
