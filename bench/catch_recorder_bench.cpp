// The catch recorder's share of a house frame: its frame start (the journal) and its frame
// end (the poses, the catch watch), called on a loaded house with play under way, plus the
// memory it holds. Targets: at most 5 us a frame (3% of the 167 us house frame), a ring of at
// most 512 KiB, and a journal of a whole capture bot under 16 KiB.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "app/engine.h"
#include "app/sim_runner.h"
#include "app/sim_script.h"
#include "house/replay/catch_recorder.h"
#include "platform/scene/scene_manager.h"
#include "state/game_manager.h"
#include "hb_build_paths.h"

namespace hb::app {
namespace {

void BM_CatchRecorderFrame(benchmark::State& state) {
  const int house = static_cast<int>(state.range(0));
  Engine engine(EngineOptions{});
  auto* scenes = engine.world().service<SceneManager>();
  auto* recorder = engine.world().service<CatchRecorder>();
  if (!scenes || !recorder || !scenes->load(house)) {
    state.SkipWithError("the house did not load");
    return;
  }
  engine.frames(2);
  GameManager::gameStart = true;
  engine.frames(60);
  World& world = engine.world();
  // The poses are taken only from a frame that moved the game on: the timed part must.
  if (!(world.time().delta_time > 0.0f)) {
    state.SkipWithError("the house stands still; the recorder would take no poses");
    return;
  }
  for (auto _ : state) {
    recorder->begin_frame(world);
    recorder->late_update(world);
  }
  const CatchRecording& recording = recorder->recording();
  state.counters["record_bytes"] = static_cast<double>(sizeof(FrameRecord));
  state.counters["ring_KiB"] = static_cast<double>(recording.ring.capacity() * sizeof(FrameRecord)) / 1024.0;
  state.counters["journal_B"] = static_cast<double>(recording.journal.bytes());
  state.counters["ring_records"] = static_cast<double>(recording.ring.size());
}
// House 1 (one owner), 5 (the dog), 7 (the gallery's camera).
BENCHMARK(BM_CatchRecorderFrame)->Arg(1)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

// The journal a whole capture leaves: the house 1 bot, a minute of walking, turning and
// waiting for the owner.
void BM_CatchJournalOfACapture(benchmark::State& state) {
  std::ifstream in(std::string(HB_CONTENT_DIR) + "/../tests/scripts/house01_caught.sim");
  std::stringstream text;
  text << in.rdbuf();
  const sim::Script script = sim::parse_script(text.str());
  std::size_t journal = 0;
  std::uint32_t frames = 0;
  for (auto _ : state) {
    Engine engine(EngineOptions{});
    if (!sim::load_start_scene(engine.world(), "1").empty()) {
      state.SkipWithError("house 1 did not load");
      return;
    }
    std::ostringstream report;
    sim::Runner(engine, report).run(script);
    const CatchRecording& recording = engine.world().service<CatchRecorder>()->recording();
    journal = recording.journal.bytes();
    frames = recording.frames;
  }
  state.counters["journal_B"] = static_cast<double>(journal);
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_CatchJournalOfACapture)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hb::app
