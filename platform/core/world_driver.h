// The engine's handle on a World: what runs it rather than plays in it. The window loop, the
// headless engine, the scene loader, the tests and the benchmarks step frames, flush scene
// loads and batch hooks through this; components include world.h only and cannot.
// May touch: the world it is given.
#pragma once

#include <cstddef>

#include "platform/core/world.h"

namespace hb {

class WorldDriver {
 public:
  explicit WorldDriver(World& world) : world_(world) {}

  // Runs one frame of real_dt seconds (the caller measures it, or fixes it headless).
  void frame(float real_dt);
  // Runs a requested load now; for tools and tests that set up a scene outside a frame.
  void flush_scene_load();
  // Removes at once; only for tools and tests that run outside a frame.
  void destroy_immediate(Object& object);
  void set_fixed_delta_time(float seconds);
  void application_quit();
  void set_background(bool background);
  std::size_t running_sequences() const;

 private:
  World& world_;
};

// A scene load builds its objects with the hooks held back, then either commits (hooks run in
// tree order) or abandons (objects vanish, no hook ran).
class HookBatch {
 public:
  explicit HookBatch(World& world);
  ~HookBatch();  // abandons unless committed
  HookBatch(const HookBatch&) = delete;
  HookBatch& operator=(const HookBatch&) = delete;
  void commit();
  void abandon();

 private:
  World& world_;
  std::size_t first_object_;
  bool done_ = false;
};

}  // namespace hb
