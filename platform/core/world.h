// The world: every live scene object, the clocks, the timed sequences and delayed calls, the
// engine services, and the one function that runs a frame. The window and headless runs,
// the tests, the bots and the benchmarks all drive a world through frame(), so the frame
// order below is the same in every mode:
//   1. input          services' begin_frame (the window's events, the scenario script)
//   2. physics        services' physics_step for each fixed step, then their events
//   3. start          components that have not started yet
//   4. update         every enabled component on an active object
//   5. sequences      timed sequences and delayed calls that are due
//   6. late work      components' late_update, services' late_update, a requested scene
//                     load, removal of the destroyed
//   7. draw           window only, outside this class
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"
#include "platform/core/wait_queue.h"
#include "platform/services/clock.h"

namespace hb {

class Prefs;
class World;

// An engine service that takes part in the frame (physics, animation, audio, input...).
class Service {
 public:
  virtual ~Service() = default;
  virtual void begin_frame(World& /*world*/) {}
  // Called with the fixed step length as many times as this frame owes; never while paused.
  virtual void physics_step(World& /*world*/, float /*dt*/) {}
  virtual void late_update(World& /*world*/) {}
  // The scene is about to be replaced (after the old objects are gone, before the new load).
  virtual void scene_changed(World& /*world*/) {}
  // The application went to the background (true) or came back (false), after the components heard it.
  virtual void application_pause(World& /*world*/, bool /*paused*/) {}
};

// Which scene is loaded: build index (-1 for none) and name.
struct SceneInfo {
  int build_index = -1;
  std::string name;
};

class World {
 public:
  explicit World(Prefs& prefs, std::uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects
  // A new object, active, as a root or under parent.
  Object& create_object(std::string name, Object* parent = nullptr);
  // Marks for removal at the end of the frame, with all children.
  void destroy(Object& object);
  void destroy(Component& component);
  // Removes at once; only for tools and tests that run outside a frame.
  void destroy_immediate(Object& object);

  // First object active in the hierarchy with this name; "A/B" walks a path from a root.
  Object* find_object(std::string_view name) const;
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  T* find_first() const;
  template <class T>
  std::vector<T*> find_all() const;
  // Root objects in creation order, any activity.
  std::vector<Object*> roots() const;
  std::size_t object_count() const { return objects_.size(); }

  // ---- hook batches: a scene load builds its objects with the hooks held back, then
  // either commits (hooks run in tree order) or abandons (objects vanish, no hook ran).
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

  // ---- time
  const Time& time() const { return time_; }
  void set_time_scale(float scale);
  void set_fixed_delta_time(float seconds) { time_.fixed_delta_time = seconds; }

  // Runs one frame of real_dt seconds (the caller measures it, or fixes it headless).
  void frame(float real_dt);

  // ---- services and shared state
  Prefs& prefs() const { return prefs_; }
  Random& random() { return random_; }
  // The wall clock (dates of energy refills, daily and video rewards, event stamps). The
  // world hands out whichever clock it was given: the window gives the system clock, the
  // scenario runner and the tests a settable one. Until then it is a fixed clock of its own,
  // so nothing reads the machine's time by accident. The clock must outlive the world.
  const Clock& clock() const { return *clock_; }
  void set_clock(const Clock& clock) { clock_ = &clock; }

  template <class S>
  S* service() const;
  template <class S, class... Args>
  S& add_service(Args&&... args);

  // ---- scenes
  const SceneInfo& scene() const { return scene_; }
  // At the end of this frame: destroy every object not marked to survive, then build.
  // The builder returns false when it refused the scene (it has reported why); the world
  // is then left empty of the old scene and the info names no scene.
  void request_scene_load(SceneInfo info, std::function<bool(World&)> builder);
  bool scene_load_pending() const { return static_cast<bool>(pending_load_); }
  // Runs a requested load now; for tools and tests that set up a scene outside a frame.
  void flush_scene_load();

  // ---- application
  void application_quit();
  bool quit_requested() const { return quit_requested_; }
  void set_background(bool background);
  bool in_background() const { return in_background_; }

  // ---- sequences (Component and the awaiters use these)
  SequenceHandle start_sequence(Component& owner, Sequence sequence);
  // The same, but the sequence runs while `host` is active instead of the owner's object
  // (it still ends when the owner is destroyed).
  SequenceHandle start_sequence(Component& owner, Sequence sequence, Object& host);
  void stop_sequence(SequenceHandle handle);
  void stop_sequences_of(const Component& owner);
  void schedule_wait(int slot, std::coroutine_handle<> leaf, WaitClock clock, double seconds);
  std::size_t running_sequences() const { return live_sequences_; }

  // ---- delayed calls
  void add_invoke(Component& owner, std::function<void()> call, double delay, double interval);
  void cancel_invokes(const Component& owner);
  bool has_invokes(const Component& owner) const;

  // ---- component bookkeeping (Object and Component call these)
  void component_added(Component& component);
  void queue_start(Component& component);

 private:
  friend class Object;
  friend class Component;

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

  void activate_subtree(Object& object);
  void deactivate_subtree(Object& object);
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
  void remove_object_now(Object& object);
  void unload_scene();
  void for_each_component(const std::function<void(Component&)>& fn);

  Prefs& prefs_;
  Random random_;
  FixedClock own_clock_;
  const Clock* clock_ = &own_clock_;
  Time time_;
  double physics_accumulator_ = 0;
  SceneInfo scene_;
  SceneInfo pending_info_;
  std::function<bool(World&)> pending_load_;
  bool quit_requested_ = false;
  bool in_background_ = false;
  int hook_batches_ = 0;
  bool destroy_pending_ = false;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> updatables_;  // every component, in creation order; nulls compacted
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

  std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
};

template <class T>
T* World::find_first() const {
  for (const auto& o : objects_) {
    if (!o->active_in_hierarchy() || o->pending_destroy()) continue;
    if (T* t = o->get_component<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::find_all() const {
  std::vector<T*> found;
  for (const auto& o : objects_) {
    if (!o->active_in_hierarchy() || o->pending_destroy()) continue;
    for (T* t : o->get_components<T>()) found.push_back(t);
  }
  return found;
}

template <class S>
S* World::service() const {
  for (const auto& [type, s] : services_) {
    if (type == std::type_index(typeid(S))) return static_cast<S*>(s.get());
  }
  for (const auto& [type, s] : services_) {
    if (auto* cast = dynamic_cast<S*>(s.get())) return cast;
  }
  return nullptr;
}

template <class S, class... Args>
S& World::add_service(Args&&... args) {
  auto s = std::make_unique<S>(std::forward<Args>(args)...);
  S& ref = *s;
  services_.emplace_back(std::type_index(typeid(S)), std::move(s));
  return ref;
}

}  // namespace hb
