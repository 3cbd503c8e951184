// Every built house headless: a whole frame in play (target: at most 167 us, as for house 1)
// and the load of the house's scene with the frame that builds it (target: at most 50 ms); the
// load of the menu scene too (build index 0, target: at most 50 ms). The houses pay for
// different watchers: house 5 its dog, house 6 its bus, thirty waypoints and two floors.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "state/game_manager.h"
#include "hb_build_paths.h"

namespace hb::app {
namespace {

// The houses whose scenes are written, and the menu (0) when with_menu is set.
void built_scenes(benchmark::internal::Benchmark* b, bool with_menu) {
  const std::filesystem::path scenes = std::filesystem::path(HB_CONTENT_DIR) / "scenes";
  if (with_menu && std::filesystem::exists(scenes / "main_menu.json")) b->Arg(0);
  for (int house = 1; house <= 15; ++house) {
    const std::string file = "house" + std::string(house < 10 ? "0" : "") + std::to_string(house) + ".json";
    if (std::filesystem::exists(scenes / file)) b->Arg(house);
  }
}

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
  // A house that ended (caught, out of time) plays on paused behind its panel for almost
  // nothing a frame: that figure would be no house's.
  if (!GameManager::gameStart || engine.world().time().time_scale != 1) {
    state.SkipWithError("the house ended during the measure");
    return;
  }
  state.counters["objects"] = static_cast<double>(engine.world().object_count());
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                     benchmark::Counter::kIsRate);
}
// Ten seconds of play from the start, standing where the house puts the player.
BENCHMARK(BM_HouseFrame)
    ->Apply([](benchmark::internal::Benchmark* b) { built_scenes(b, false); })
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_HouseLoad)->Apply([](benchmark::internal::Benchmark* b) { built_scenes(b, true); })->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb::app
