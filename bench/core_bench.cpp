// The frame's fixed costs: updating many components and resuming many waiting sequences.
// Targets on one core: 10,000 empty per-frame hooks within 0.1 ms; 10,000 sequences waiting
// 0.5 to 1.1 s of game time within 30 us a frame on average.
#include <benchmark/benchmark.h>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/core/world.h"

namespace hb {
namespace {

struct Idle : Component {
  int frames = 0;
  void update() override { ++frames; }
};

void BM_FrameOf10kEmptyUpdates(benchmark::State& state) {
  MemoryPrefs prefs;
  World world(prefs);
  for (int i = 0; i < 10000; ++i) world.create_object("o").add_component<Idle>();
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf10kEmptyUpdates)->Unit(benchmark::kMicrosecond);

struct Waiter : Component {
  Sequence loop(double wait) {
    for (;;) co_await wait_game(wait);
  }
};

void BM_FrameOf10kWaitingSequences(benchmark::State& state) {
  MemoryPrefs prefs;
  World world(prefs);
  Random spread(7);
  // Sequences live on a few objects with no per-frame hook, so only the scheduler is measured.
  std::vector<Waiter*> owners;
  for (int i = 0; i < 100; ++i) {
    auto& w = world.create_object("w").add_component<Waiter>();
    w.set_enabled(false);
    owners.push_back(&w);
  }
  for (int i = 0; i < 10000; ++i) {
    Waiter* w = owners[static_cast<std::size_t>(i % 100)];
    w->start_sequence(w->loop(spread.range(0.5f, 1.1f)));
  }
  for (int i = 0; i < 120; ++i) world.frame(1.0f / 60);  // settle into the steady state
  for (auto _ : state) world.frame(1.0f / 60);
  state.counters["sequences"] = static_cast<double>(world.running_sequences());
}
BENCHMARK(BM_FrameOf10kWaitingSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
