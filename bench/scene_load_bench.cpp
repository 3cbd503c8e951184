// Scene loading costs, at 1,000, 10,000 and 100,000 objects (the argument). Targets in a
// release build: a scene of 2,000 objects with 4,000 components read, checked and built within
// 30 ms; 100,000 within 1.5 s (the cost grows with the count, no faster); 10,000 such objects
// resident within 16 MB.
// The scene is generated here with two simple component types of its own, so the figures do
// not move when the game's components change.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_loader.h"
#include "platform/core/world.h"

namespace hb {
namespace {

struct SceneBenchSpinner : Component {
  float speed = 0;
  glm::vec3 axis{0, 1, 0};
  int turns = 0;
};

struct SceneBenchLink : Component {
  Ref<Object> target;
  bool on = false;
  std::string label;
};

void register_bench_types() {
  static std::once_flag once;
  std::call_once(once, [] {
    Registry::instance()
        .add<SceneBenchSpinner>("SceneBenchSpinner")
        .field("speed", &SceneBenchSpinner::speed)
        .field("axis", &SceneBenchSpinner::axis)
        .field("turns", &SceneBenchSpinner::turns);
    Registry::instance()
        .add<SceneBenchLink>("SceneBenchLink")
        .field("target", &SceneBenchLink::target)
        .field("on", &SceneBenchLink::on)
        .field("label", &SceneBenchLink::label);
  });
}

// Rooms of ten: a root and nine children, each object with a spinner and a link to the next
// room's root (a reference forward, resolved by path).
std::string generate_scene(int objects) {
  const int rooms = objects / 10;
  std::string text = "{ \"scene\": \"Bench\", \"objects\": [\n";
  for (int r = 0; r < rooms; ++r) {
    const std::string next = "Room" + std::to_string((r + 1) % rooms);
    auto components = [&](int i) {
      return "\"components\": [ { \"type\": \"SceneBenchSpinner\", \"fields\": { \"speed\": " + std::to_string(i % 7) +
             ".5, \"axis\": [0, 1, 0], \"turns\": " + std::to_string(i) +
             " } }, { \"type\": \"SceneBenchLink\", \"fields\": { \"target\": \"" + next +
             "\", \"on\": true, \"label\": \"link " + std::to_string(i) + "\" } } ]";
    };
    text += r ? ",\n" : "";
    text += "  { \"name\": \"Room" + std::to_string(r) + "\", \"position\": [" + std::to_string(r) + ", 0, 0], " +
            components(r * 10) + ", \"children\": [\n";
    for (int c = 1; c < 10; ++c) {
      text += "    { \"name\": \"Item" + std::to_string(c) + "\", \"tag\": \"Loot\", \"layer\": 18, " +
              components(r * 10 + c) + " }" + (c < 9 ? ",\n" : "\n");
    }
    text += "  ] }";
  }
  return text + "\n] }\n";
}

void require_ok(const std::vector<SceneProblem>& problems, benchmark::State& state) {
  if (!problems.empty()) state.SkipWithError(problems.front().text().c_str());
}

void BM_ParseAndBuildObjects(benchmark::State& state) {
  register_bench_types();
  const int count = static_cast<int>(state.range(0));
  const std::string text = generate_scene(count);
  for (auto _ : state) {
    state.PauseTiming();
    auto prefs = std::make_unique<MemoryPrefs>();
    auto world = std::make_unique<World>(*prefs);
    state.ResumeTiming();
    const SceneDescription scene = parse_scene_text("bench.json", text, "");
    const SceneLoadResult result = instantiate_scene(*world, scene);
    require_ok(result.problems, state);
    state.PauseTiming();
    world.reset();  // tearing down is not part of the load
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
  state.counters["components"] = 2 * count;
}
BENCHMARK(BM_ParseAndBuildObjects)->Arg(1000)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Building alone, from a description already read: what must grow with the count and no
// faster (100,000 objects within 1.5 s).
void BM_BuildObjects(benchmark::State& state) {
  register_bench_types();
  const int count = static_cast<int>(state.range(0));
  const SceneDescription scene = parse_scene_text("bench.json", generate_scene(count), "");
  require_ok(scene.problems, state);
  for (auto _ : state) {
    state.PauseTiming();
    auto prefs = std::make_unique<MemoryPrefs>();
    auto world = std::make_unique<World>(*prefs);
    state.ResumeTiming();
    const SceneLoadResult result = instantiate_scene(*world, scene);
    require_ok(result.problems, state);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
}
BENCHMARK(BM_BuildObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The share of the load that runs on the worker thread of a background load.
void BM_Parse2000Objects(benchmark::State& state) {
  register_bench_types();
  const std::string text = generate_scene(2000);
  for (auto _ : state) {
    SceneDescription scene = parse_scene_text("bench.json", text, "");
    require_ok(scene.problems, state);
    benchmark::DoNotOptimize(scene);
  }
}
BENCHMARK(BM_Parse2000Objects)->Unit(benchmark::kMillisecond);

double resident_megabytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long size = 0;
  long resident = 0;
  if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
  std::fclose(statm);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What 10,000 built objects (with 20,000 components) keep resident once the file and its
// description are gone; freed memory is handed back first so that only live objects count.
void BM_Resident10000Objects(benchmark::State& state) {
  register_bench_types();
  const std::string text = generate_scene(10000);
  for (auto _ : state) {
    MemoryPrefs prefs;
    auto world = std::make_unique<World>(prefs);
    malloc_trim(0);
    const double before = resident_megabytes();
    {
      const SceneDescription scene = parse_scene_text("bench.json", text, "");
      require_ok(instantiate_scene(*world, scene).problems, state);
    }
    malloc_trim(0);
    const double after = resident_megabytes();
    state.counters["objects"] = static_cast<double>(world->object_count());
    state.counters["resident_MB"] = after - before;
    world.reset();
  }
}
BENCHMARK(BM_Resident10000Objects)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb
