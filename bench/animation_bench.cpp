// The animation step: a house holds a few dozen animated things (doors, hands, the
// neighbour, a dog). Target on one core: 200 animators of 12 tracks each, cross-fading
// between looping states, advance and write their poses within 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include "platform/animation.h"
#include "platform/backend/headless/memory_prefs.h"
#include "platform/core/world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

// Six limbs, a position and a rotation track each, keyed every quarter of a second.
std::shared_ptr<const AnimationClip> limb_clip(const std::string& name, float amplitude) {
  Json tracks = Json::array();
  for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
    for (const char* property : {"position", "rotation"}) {
      Json keys = Json::array();
      for (int k = 0; k <= 4; ++k) {
        const float v = (k % 2 ? amplitude : 0.0f);
        keys.push_back({{"time", k * 0.25}, {"value", {v, 0, v * 0.5f}}});
      }
      tracks.push_back({{"path", part}, {"property", property}, {"keys", keys}});
    }
  }
  return parse_animation_clip(Json{{"loop", true}, {"tracks", tracks}}, name, name);
}

void BM_FrameOf200Animators(benchmark::State& state) {
  MemoryPrefs prefs;
  World world(prefs);
  world.add_service<Animation>();
  const auto walk = limb_clip("walk", 20);
  const auto run = limb_clip("run", 40);
  auto controller = parse_animator_controller(
      Json::parse(R"({"parameters": [{"name": "run", "type": "bool"}],
        "layers": [{"states": [{"name": "Walk", "clip": "walk"}, {"name": "Run", "clip": "run"}],
          "transitions": [
            {"from": "Walk", "to": "Run", "duration": 0.3, "conditions": [{"parameter": "run", "equals": true}]},
            {"from": "Run", "to": "Walk", "duration": 0.3, "conditions": [{"parameter": "run", "equals": false}]}]}]})"),
      "walker", "walker", [&](std::string_view name) { return name == "walk" ? walk : run; });
  std::vector<Animator*> animators;
  for (int i = 0; i < 200; ++i) {
    Object& o = world.create_object("Walker");
    for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) world.create_object(part, &o);
    auto& a = o.add_component<Animator>();
    a.controller = controller;
    animators.push_back(&a);
  }
  WorldDriver(world).frame(1.0f / 60);
  std::uint64_t frame = 0;
  for (auto _ : state) {
    // A tenth of them change their mind each frame, so fades are always under way.
    for (std::size_t i = frame % 10; i < animators.size(); i += 10) animators[i]->set_bool("run", (frame / 10) % 2 == 0);
    WorldDriver(world).frame(1.0f / 60);
    ++frame;
  }
}
BENCHMARK(BM_FrameOf200Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
