// A world on an in-memory store and a settable wall clock: the fixture most engine tests
// start from. Move the clock with `clock.advance_seconds(...)` or `clock.set(...)`.
#pragma once

#include <memory>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/core/world.h"
#include "platform/services/clock.h"
#include "platform/core/world_driver.h"

namespace hb::test {

struct TestWorld {
  MemoryPrefs prefs;
  FixedClock clock;
  World world{prefs};

  TestWorld() { world.set_clock(clock); }

  // Runs n frames of dt seconds.
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) WorldDriver(world).frame(dt);
  }
  // Runs frames until at least this much real time has passed.
  void seconds(double s, float dt = 1.0f / 60.0f) {
    const double end = world.time().real_time + s - 1e-9;
    while (world.time().real_time < end) WorldDriver(world).frame(dt);
  }
};

}  // namespace hb::test
