// A busy street of ambient scenery: 200 path followers (buses, tuk-tuks, planes, the bridge
// animal) on their loops and 50 animals walking theirs with their walk cycles playing.
// Target on one core: a whole headless frame of that street (updates, the clip players'
// poses, the world's bookkeeping) in 40 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "ambient/vehicle.h"
#include "house/opponents/cat.h"
#include "platform/animation.h"
#include "platform/backend/headless/memory_prefs.h"
#include "platform/core/world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

constexpr int kFollowers = 200;
constexpr int kAnimals = 50;
constexpr float kFrame = 1.0f / 60.0f;

struct Street {
  MemoryPrefs prefs;
  World world{prefs};

  Street() {
    install_animation(world);
    auto* library = world.service<AssetLibrary>();
    const auto walk = library->get<AnimationClip>("cat_walk");
    for (int i = 0; i < kFollowers; ++i) {
      auto& v = world.create_object("Vehicle" + std::to_string(i)).add_component<Vehicle>();
      const float lane = static_cast<float>(i % 20) * 3.0f;
      v.Dino_Path = {{-60.0f, 0.0f, lane}, {60.0f, 0.0f, lane}, {60.0f, 0.0f, lane + 40.0f}, {-60.0f, 0.0f, lane + 40.0f}};
      v.Speed = 6.0f + static_cast<float>(i % 5);
      v.transform().set_position({static_cast<float>(i % 37) - 18.0f, 0.0f, lane});
    }
    for (int i = 0; i < kAnimals; ++i) {
      Object& o = world.create_object("Cat" + std::to_string(i));
      for (const char* part : {"Body", "Head", "LegFL", "LegFR", "LegBL", "LegBR", "Tail"}) {
        world.create_object(part, &o);
      }
      auto& clips = o.add_component<ClipPlayer>();
      clips.clip = walk;
      auto& cat = o.add_component<Cat>();
      cat.Walk = walk;
      cat.IsCat = i % 2 == 0;
      cat.Speed = 1.2f;
      for (int w = 0; w < 4; ++w) {
        Object& point = world.create_object("Point");
        const float a = static_cast<float>(w) * 1.571f;
        point.transform().set_position({std::cos(a) * 6.0f + static_cast<float>(i), 0.0f, std::sin(a) * 6.0f});
        cat.Dino_Path.emplace_back(&point);
      }
    }
    for (int i = 0; i < 120; ++i) WorldDriver(world).frame(kFrame);  // everyone started and on the move
  }
};

void BM_AmbientStreetFrame(benchmark::State& state) {
  Street street;
  for (auto _ : state) WorldDriver(street.world).frame(kFrame);
  state.SetLabel("200 followers + 50 animals, target <= 40 us");
}
BENCHMARK(BM_AmbientStreetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hb
