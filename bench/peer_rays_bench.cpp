// Rays in the world the peer engine casts in too (bench/peer/ray_world.py writes it; the file
// is named by HB_PEER_WORLD, and without it this benchmark skips). Each iteration casts every
// ray once; hits counts them, so the peer report can check both engines hit what the exact
// test in the file hit before it compares their times.
#include <cstdlib>
#include <fstream>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace hb {
namespace {

glm::vec3 vec3_of(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }

void BM_PeerWorldRays(benchmark::State& state) {
  const char* file = std::getenv("HB_PEER_WORLD");
  std::ifstream in(file ? file : "");
  if (!in) {
    state.SkipWithError("HB_PEER_WORLD does not name a ray world (scripts/bench-peer.sh makes one)");
    return;
  }
  const nlohmann::json doc = nlohmann::json::parse(in);
  MemoryPrefs prefs;
  World world(prefs);
  Physics& physics = install_physics(world);
  int index = 0;
  for (const auto& box : doc.at("boxes")) {
    Object& o = world.create_object("Box" + std::to_string(index++));
    o.transform().local_position = vec3_of(box.at("at"));
    o.add_component<BoxCollider>().size = vec3_of(box.at("size"));
  }
  struct Ray {
    glm::vec3 origin, direction;
  };
  std::vector<Ray> rays;
  for (const auto& r : doc.at("rays")) rays.push_back({vec3_of(r.at("origin")), vec3_of(r.at("direction"))});
  const float length = doc.at("ray_length").get<float>();
  for (int i = 0; i < 10; ++i) physics.physics_step(world, 0.02f);  // settle, as the game does before probing
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : rays) hits += physics.raycast(r.origin, r.direction, length).has_value() ? 1 : 0;
  }
  state.counters["hits"] = hits;
  state.counters["exact_hits"] = doc.at("exact_hits").get<double>();
  state.counters["rays"] = static_cast<double>(rays.size());
  state.counters["us_per_ray"] = benchmark::Counter(static_cast<double>(rays.size()) * 1e-6,
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerWorldRays)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb
