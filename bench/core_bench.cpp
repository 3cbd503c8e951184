// The frame's fixed costs as the world grows: updating many components and resuming many
// waiting sequences, each at 1,000, 10,000 and 100,000 (the count is the argument). Targets
// on one core: 100,000 per-frame hooks dispatched within 350 us; 100,000 sequences waiting
// 0.5 to 1.1 s of game time within 80 us a frame on average. Both should grow with the count,
// not faster.
#include <benchmark/benchmark.h>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/core/world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Idle : Component {
  int frames = 0;
  void update() override { ++frames; }
};

void BM_FrameOfEmptyUpdates(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  MemoryPrefs prefs;
  World world(prefs);
  WorldDriver driver(world);
  for (int i = 0; i < count; ++i) world.create_object("o").add_component<Idle>();
  driver.frame(kFrame);
  for (auto _ : state) driver.frame(kFrame);
  state.counters["components"] = count;
}
BENCHMARK(BM_FrameOfEmptyUpdates)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

struct Waiter : Component {
  Sequence loop(double wait) {
    for (;;) co_await wait_game(wait);
  }
};

void BM_FrameOfWaitingSequences(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  MemoryPrefs prefs;
  World world(prefs);
  WorldDriver driver(world);
  Random spread(7);
  // Sequences live on a few objects with no per-frame hook, so only the scheduler is measured.
  std::vector<Waiter*> owners;
  for (int i = 0; i < 100; ++i) {
    auto& w = world.create_object("w").add_component<Waiter>();
    w.set_enabled(false);
    owners.push_back(&w);
  }
  for (int i = 0; i < count; ++i) {
    Waiter* w = owners[static_cast<std::size_t>(i % 100)];
    w->start_sequence(w->loop(spread.range(0.5f, 1.1f)));
  }
  for (int i = 0; i < 120; ++i) driver.frame(kFrame);  // settle into the steady state
  for (auto _ : state) driver.frame(kFrame);
  state.counters["sequences"] = static_cast<double>(driver.running_sequences());
}
BENCHMARK(BM_FrameOfWaitingSequences)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
