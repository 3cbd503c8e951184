// What a component can reach through world.h, and what only the engine can: stepping frames,
// flushing loads, removing at once, starting batches and the schedulers' bookkeeping are not
// callable from a component, while WorldDriver (world_driver.h) gives the engine all of them.
#include <gtest/gtest.h>

#include "platform/core/world_driver.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Each requirement holds only where the member is both there and accessible: a component's
// code sees World exactly as this test does, outside every friend.
template <class W>
concept EngineCallsOpen = requires(W& w, Object& o, Component& c, SequenceHandle h) {
  w.frame(0.0f);
} || requires(W& w) { w.flush_scene_load(); } || requires(W& w, Object& o) { w.destroy_immediate(o); } ||
  requires(W& w) { w.application_quit(); } || requires(W& w) { w.set_background(true); } ||
  requires(W& w, Component& c) { w.component_added(c); } || requires(W& w, Component& c) { w.queue_start(c); } ||
  requires(W& w, SequenceHandle h) { w.stop_sequence(h); } || requires(W& w) { w.running_sequences(); } ||
  requires(W& w) { w.core_; };

static_assert(!EngineCallsOpen<World>, "a component could step the world or reach its bookkeeping");
static_assert(EngineCallsOpen<WorldDriver>, "the check itself must see a public frame()");
static_assert(requires(World& w) { w.time(); w.find_first<Component>(); w.scene(); },
              "what components need is still there");

struct Counter : Component {
  int updates = 0;
  void update() override { ++updates; }
};

TEST(WorldInterface, TheDriverRunsFramesFlushesLoadsAndRemoves) {
  test::TestWorld tw;
  WorldDriver driver(tw.world);
  Object& o = tw.world.create_object("o");
  auto& counter = o.add_component<Counter>();
  driver.frame(0.1f);
  driver.frame(0.1f);
  EXPECT_EQ(counter.updates, 2);
  EXPECT_NEAR(tw.world.time().real_time, 0.2, 1e-6);

  bool built = false;
  tw.world.request_scene_load({1, "Next"}, [&](World&) { return built = true; });
  driver.flush_scene_load();
  EXPECT_TRUE(built);
  EXPECT_EQ(tw.world.scene().name, "Next");
  EXPECT_EQ(tw.world.object_count(), 0u);  // the old scene went with the load

  Object& later = tw.world.create_object("later");
  driver.destroy_immediate(later);
  EXPECT_EQ(tw.world.object_count(), 0u);
}

}  // namespace
}  // namespace hb
