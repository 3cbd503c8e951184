// The processor side of a window frame in a house: gathering and grouping the meshes, lights
// and particles of the house-sized measuring scene (bench/scenes/house_like.json, ~500
// meshes); target within 1 ms on one core, so the frame budget goes to drawing. The GPU
// side is measured by the game itself: housebreak --scene
// bench/scenes/house_like.json --measure 5 (under xvfb-run for llvmpipe).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/engine.h"
#include "app/sim_runner.h"
#include "platform/input/input_mapper.h"
#include "platform/render/scene_frame.h"
#include "hb_build_paths.h"

namespace hb {
namespace {

const std::filesystem::path kHouseScene =
    std::filesystem::path(HB_CONTENT_DIR).parent_path() / "bench" / "scenes" / "house_like.json";

void BM_BuildHouseFrame(benchmark::State& state) {
  app::Engine engine(app::EngineOptions{});
  if (!app::sim::load_start_scene(engine.world(), kHouseScene.string()).empty()) {
    state.SkipWithError("the house scene did not load");
    return;
  }
  engine.frames(2);
  SceneFrame frame;
  for (auto _ : state) {
    build_scene_frame(engine.world(), 16.0f / 9.0f, frame);
    benchmark::DoNotOptimize(frame.batches.data());
  }
  state.counters["meshes"] = static_cast<double>(frame.mesh_objects);
  state.counters["groups"] = static_cast<double>(frame.batches.size());
}
BENCHMARK(BM_BuildHouseFrame)->Unit(benchmark::kMicrosecond);

void BM_MapAFrameOfTouches(benchmark::State& state) {
  input::InputMapper mapper([](glm::vec2 p) { return p.x < 600.0f; });
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      const float x = static_cast<float>(i);
      mapper.handle(input::PointerEvent{input::PointerPhase::move, 0, {100 + x, 900}});
      mapper.handle(input::PointerEvent{input::PointerPhase::move, 1, {1200 + x, 400}});
    }
    benchmark::DoNotOptimize(mapper.take(1.0f / 60.0f));
  }
}
BENCHMARK(BM_MapAFrameOfTouches);

}  // namespace
}  // namespace hb
