// `housebreak sim` itself on house 1: a fresh engine, the scene loaded, a script run, as the
// command does it (only the report goes nowhere). Two cases: the objective panel left open for
// a minute, and a whole play-through (tests/scripts/house01_exit.sim: walking, looting, the
// neighbour coming home, the exit). Target on one core: at least 1,000 times faster than real
// time in both; x_real_time is the played seconds per second of the run. Figures and the
// instruction counts behind them: bench/README.md.
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/engine.h"
#include "app/sim_runner.h"
#include "app/sim_script.h"
#include "hb_build_paths.h"

namespace hb::app {
namespace {

// A stream that drops everything: the runner's report is not what is measured.
struct NullStream : std::ostream {
  NullStream() : std::ostream(nullptr) {}
};

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void run_house01(benchmark::State& state, const std::string& script_text) {
  const sim::Script script = sim::parse_script(script_text);
  if (!script.ok()) {
    state.SkipWithError("the script did not parse");
    return;
  }
  double played = 0;
  for (auto _ : state) {
    Engine engine(EngineOptions{});
    if (!sim::load_start_scene(engine.world(), "1").empty()) {
      state.SkipWithError("house 1 did not load");
      return;
    }
    NullStream report;
    const sim::Outcome outcome = sim::Runner(engine, report).run(script);
    if (!outcome.ok()) {
      state.SkipWithError("the script failed; run it with housebreak sim to see where");
      return;
    }
    played += engine.world().time().real_time;
  }
  state.counters["played_s"] = played / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}

void BM_SimHouse01ObjectivePanel(benchmark::State& state) { run_house01(state, "expect scene 1\nwait 60\n"); }
BENCHMARK(BM_SimHouse01ObjectivePanel)->Unit(benchmark::kMillisecond);

void BM_SimHouse01InPlay(benchmark::State& state) {
  const std::filesystem::path script = std::filesystem::path(HB_CONTENT_DIR).parent_path() / "tests/scripts/house01_exit.sim";
  const std::string text = read_text(script);
  if (text.empty()) {
    state.SkipWithError(("cannot read " + script.string()).c_str());
    return;
  }
  run_house01(state, text);
}
BENCHMARK(BM_SimHouse01InPlay)->Unit(benchmark::kMillisecond);

void BM_SimStartup(benchmark::State& state) { run_house01(state, "frames 1\n"); }
BENCHMARK(BM_SimStartup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb::app
