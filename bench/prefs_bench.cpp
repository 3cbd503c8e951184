// The cost of a preference write on the player's SQLite store, as the game thread sees it: the
// game sets values in the middle of play (loot, energy, rewards), so the tail matters as much as
// the median. A set is committed once its record is in the write journal; the store's worker
// writes SQLite meanwhile, on another core. Targets: median <= 50 us, 99.9th percentile
// <= 1 ms, and the worst of 200,000 back-to-back sets <= 1 ms on a quiet machine.
// The engine asks for a checkpoint at scene changes; here every 5000 sets.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sqlite/sqlite_prefs.h"

namespace hb {
namespace {

constexpr int kSetsPerScene = 5000;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hb-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The keys a house writes while it is played.
std::vector<std::string> play_keys() {
  std::vector<std::string> keys = {"Cash", "XP", "CurrentEnergy", "Energy", "Coins"};
  for (int i = 0; i < 40; ++i) keys.push_back(indexed_key("Item", i));
  return keys;
}

double percentile(std::vector<double>& sorted, double fraction) {
  const size_t index = std::min(sorted.size() - 1, static_cast<size_t>(fraction * sorted.size()));
  return sorted[index];
}

// The one-minute load average when the run started: a worst case is only comparable between
// runs on equally quiet machines (a loaded one preempts any thread for a scheduler tick).
double load_average() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}

void report(benchmark::State& state, std::vector<double>& samples_us) {
  if (samples_us.empty()) return;
  state.counters["over_1ms"] = static_cast<double>(
      std::count_if(samples_us.begin(), samples_us.end(), [](double us) { return us > 1000.0; }));
  state.counters["load_avg"] = load_average();
  std::sort(samples_us.begin(), samples_us.end());
  state.counters["median_us"] = percentile(samples_us, 0.5);
  state.counters["p99_us"] = percentile(samples_us, 0.99);
  state.counters["p99.9_us"] = percentile(samples_us, 0.999);
  state.counters["max_us"] = samples_us.back();
}

void BM_SqlitePrefsSetInt(benchmark::State& state) {
  BenchDir dir;
  SqlitePrefsOpen opened = SqlitePrefs::open(dir.path() / kPrefsFileName);
  if (!opened.store) {
    state.SkipWithError(opened.note.c_str());
    return;
  }
  SqlitePrefs& prefs = *opened.store;
  const std::vector<std::string> keys = play_keys();
  std::vector<double> samples_us;
  samples_us.reserve(static_cast<size_t>(state.max_iterations));
  int value = 0;
  for (auto _ : state) {
    const std::string& key = keys[static_cast<size_t>(value) % keys.size()];
    const auto start = std::chrono::steady_clock::now();
    prefs.set_int(key, value);
    const auto end = std::chrono::steady_clock::now();
    samples_us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    if (++value % kSetsPerScene == 0) prefs.checkpoint();
  }
  report(state, samples_us);
}
BENCHMARK(BM_SqlitePrefsSetInt)->Iterations(200000)->Unit(benchmark::kMicrosecond);

void BM_SqlitePrefsGetInt(benchmark::State& state) {
  BenchDir dir;
  SqlitePrefsOpen opened = SqlitePrefs::open(dir.path() / kPrefsFileName);
  if (!opened.store) {
    state.SkipWithError(opened.note.c_str());
    return;
  }
  const std::vector<std::string> keys = play_keys();
  for (size_t i = 0; i < keys.size(); ++i) opened.store->set_int(keys[i], static_cast<int>(i));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(opened.store->get_int(keys[i++ % keys.size()]));
  }
}
BENCHMARK(BM_SqlitePrefsGetInt)->Unit(benchmark::kMicrosecond);

// What a scene change pays on the game thread: a request to the worker, whatever the log holds.
void BM_SqlitePrefsCheckpoint(benchmark::State& state) {
  BenchDir dir;
  SqlitePrefsOpen opened = SqlitePrefs::open(dir.path() / kPrefsFileName);
  if (!opened.store) {
    state.SkipWithError(opened.note.c_str());
    return;
  }
  const std::vector<std::string> keys = play_keys();
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 200; ++i, ++value) {
      opened.store->set_int(keys[static_cast<size_t>(value) % keys.size()], value);
    }
    state.ResumeTiming();
    opened.store->checkpoint();
  }
}
BENCHMARK(BM_SqlitePrefsCheckpoint)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
