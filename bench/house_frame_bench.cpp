// A whole frame of house 1 headless: every component, physics, animation, audio and sequences,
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

}  // namespace
}  // namespace hb::app
