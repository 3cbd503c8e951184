// The engine's side of a World: the object list, the frame, the start queue and the update
// lists, the schedulers of timed sequences and delayed calls, the removal of the destroyed,
// scene flushing and the per-type search lists. Only the core's own files (world, object,
// component, world_driver) include this; everything else drives a world through WorldDriver.
// May touch: the world it belongs to, its objects and components.
#pragma once

#include "platform/core/coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/wait_queue.h"
#include "platform/core/world.h"

namespace hb {

class WorldCore {
 public:
  explicit WorldCore(World& world) : world_(world) {}
  ~WorldCore();
  WorldCore(const WorldCore&) = delete;
  WorldCore& operator=(const WorldCore&) = delete;

  // ---- objects
  Object& create_object(std::string name, Object* parent);
  void destroy(Object& object);
  void destroy(Component& component);
  void destroy_immediate(Object& object);
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // ---- activation and component bookkeeping (Object and Component call these)
  void activate_subtree(Object& object);
  void deactivate_subtree(Object& object);
  void component_added(Component& component);
  void queue_start(Component& component);

  // ---- the frame and the application
  void frame(float real_dt);
  void flush_scene_load();
  void request_scene_load(SceneInfo info, std::function<bool(World&)> builder);
  bool scene_load_pending() const { return static_cast<bool>(pending_load_); }
  void application_quit();
  void set_background(bool background);

  // ---- sequences and delayed calls
  SequenceHandle start_sequence(Component& owner, Sequence sequence);
  // The same, but the sequence runs while `host` is active instead of the owner's object
  // (it still ends when the owner is destroyed).
  SequenceHandle start_sequence(Component& owner, Sequence sequence, Object& host);
  void stop_sequence(SequenceHandle handle);
  void stop_sequences_of(const Component& owner);
  void schedule_wait(int slot, std::coroutine_handle<> leaf, WaitClock clock, double seconds);
  std::size_t running_sequences() const { return live_sequences_; }
  void add_invoke(Component& owner, std::function<void()> call, double delay, double interval);
  void cancel_invokes(const Component& owner);
  bool has_invokes(const Component& owner) const;

  // ---- hook batches (HookBatch in world_driver.h)
  void begin_batch() { ++hook_batches_; }
  void commit_batch(std::size_t first_object);
  void abandon_batch(std::size_t first_object);
  bool batch_open() const { return hook_batches_ > 0; }

  // ---- per-type search lists
  const std::vector<World::TypedEntry>& typed_components(std::type_index type, World::Caster cast);

 private:
  struct SequenceSlot {
    std::coroutine_handle<> root;
    // A sequence waits on one thing at a time: the innermost sequence to resume and the
    // frame its wait began in live here, which keeps the wait queues' entries small.
    std::coroutine_handle<> leaf;
    std::uint64_t wait_frame = 0;
    Object* owner_object = nullptr;
    const Component* owner = nullptr;
    std::uint32_t generation = 1;
    bool running = false;
    bool cancel_requested = false;
    bool in_use = false;
  };
  using Wake = WaitQueue::Entry;
  struct Invoke {
    Ref<Component> owner;
    std::function<void()> call;
    double due;
    double interval;  // < 0: once
    std::uint64_t scheduled_frame;
  };
  struct TypedList {
    std::uint64_t version = 0;
    std::vector<World::TypedEntry> entries;
  };

  void set_active_in_hierarchy(Object& object, bool active);
  void run_created_and_enabled(Object& object);
  void run_disabled(Object& object);
  void run_starts();
  void run_updates();
  void run_late_updates();
  void resume_sequences();
  void resume_due(WaitQueue& queue, double now);
  bool waiting_in(const Wake& w) const;
  void resume_slot(int slot, std::uint32_t generation);
  void finish_slot(int slot);
  void cancel_object_sequences(Object& object);
  void run_invokes();
  void end_of_frame();
  void remove_destroyed();
  void unload_scene();
  void for_each_component(const std::function<void(Component&)>& fn);

  World& world_;
  double physics_accumulator_ = 0;
  SceneInfo pending_info_;
  std::function<bool(World&)> pending_load_;
  int hook_batches_ = 0;
  bool destroy_pending_ = false;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> updatables_;  // every component, in creation order
  std::vector<Component*> steppers_;    // those whose type may declare update(), in the same order
  std::vector<Component*> start_queue_;
  std::vector<Component*> late_updatables_;  // those that asked for a late step

  std::vector<SequenceSlot> slots_;
  std::vector<int> free_slots_;
  std::size_t live_sequences_ = 0;
  WaitQueue game_waits_;
  WaitQueue real_waits_;
  std::vector<Wake> frame_waits_;
  std::vector<Wake> due_;  // scratch, reused every frame

  std::vector<Invoke> invokes_;

  // Bumped whenever a component is added or anything is removed; a type's list older than
  // this is rebuilt on its next search.
  std::uint64_t components_version_ = 1;
  std::unordered_map<std::type_index, TypedList> typed_;
};

}  // namespace hb
