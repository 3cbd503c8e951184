// The world as components see it: every live scene object and the searches over them, the
// clocks, the store, the seeded random source, the engine services and the scene requests.
// The frame itself, the schedulers of sequences and delayed calls, the start queue and the
// removal lists are the engine's (world_core.h, driven through world_driver.h), so nothing a
// component includes can step a frame or reach into the bookkeeping. Every run drives a
// world through WorldDriver::frame, so the frame order is the same in every mode:
//   1. input          services' begin_frame (the window's events, the scenario script)
//   2. physics        services' physics_step for each fixed step, then their events
//   3. start          components that have not started yet
//   4. update         every enabled component on an active object
//   5. sequences      timed sequences and delayed calls that are due
//   6. late work      components' late_update, services' late_update, a requested scene
//                     load, removal of the destroyed
//   7. draw           window only, outside the world
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"
#include "platform/services/clock.h"

namespace hb {

class Prefs;
class World;
class WorldCore;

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

  // First object active in the hierarchy with this name; "A/B" walks a path from a root.
  Object* find_object(std::string_view name) const;
  // First object of this name in tree order whatever its activity (frames a scene keeps off
  // until they show, such as the advert frame); objects marked for removal are skipped.
  Object* find_object_including_inactive(std::string_view name) const;
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  // Components of a type on objects active in the hierarchy, in the order the objects were
  // made and, on one object, in the order of its components. Each type keeps a list that
  // adding or removing components rebuilds, so a search every frame costs what it finds.
  template <class T>
  T* find_first() const;
  template <class T>
  std::vector<T*> find_all() const;
  // Root objects in creation order, any activity.
  std::vector<Object*> roots() const;
  std::size_t object_count() const;

  // ---- time
  const Time& time() const { return time_; }
  void set_time_scale(float scale);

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
  bool scene_load_pending() const;

  // ---- application
  bool quit_requested() const { return quit_requested_; }
  bool in_background() const { return in_background_; }

 private:
  // The frame, the schedulers and the removal lists live in WorldCore (world_core.h), which
  // only the engine's own files include; WorldDriver (world_driver.h) is the engine's handle.
  friend class Object;
  friend class Component;
  friend class WorldCore;
  friend class WorldDriver;
  friend class HookBatch;
  friend struct WaitAwaiter;

  struct TypedEntry {
    Component* component;
    void* typed;  // the same component cast to the searched type
  };
  using Caster = void* (*)(Component*);
  template <class T>
  static void* cast_to(Component* c) {
    return const_cast<void*>(static_cast<const void*>(component_cast<T>(c)));
  }
  // Every component, any activity, that casts to the type; kept until the world's components change.
  const std::vector<TypedEntry>& typed_components(std::type_index type, Caster cast) const;
  static bool findable(const Component& c) {
    return c.object().active_in_hierarchy() && !c.object().pending_destroy();
  }

  Prefs& prefs_;
  Random random_;
  FixedClock own_clock_;
  const Clock* clock_ = &own_clock_;
  Time time_;
  SceneInfo scene_;
  bool quit_requested_ = false;
  bool in_background_ = false;
  std::unique_ptr<WorldCore> core_;
  std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
  mutable std::vector<std::pair<const std::type_info*, Service*>> service_answers_;
};

template <class T>
T* World::find_first() const {
  for (const TypedEntry& e : typed_components(std::type_index(typeid(T)), &cast_to<T>)) {
    if (findable(*e.component)) return static_cast<T*>(e.typed);
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::find_all() const {
  std::vector<T*> found;
  for (const TypedEntry& e : typed_components(std::type_index(typeid(T)), &cast_to<T>)) {
    if (findable(*e.component)) found.push_back(static_cast<T*>(e.typed));
  }
  return found;
}

template <class S>
S* World::service() const {
  // Components ask for their services many times a frame, often by an abstract type (Physics)
  // that only a dynamic cast finds, so each answer is kept; services are only ever added, and
  // adding one forgets the answers.
  const std::type_info* asked = &typeid(S);
  for (const auto& [type, known] : service_answers_) {
    if (type == asked) return static_cast<S*>(known);
  }
  S* found = nullptr;
  // One program has one type_info per type, so the address settles it without comparing names.
  for (auto it = services_.begin(); !found && it != services_.end(); ++it) {
    if (&typeid(*it->second) == asked) found = static_cast<S*>(it->second.get());
  }
  for (auto it = services_.begin(); !found && it != services_.end(); ++it) {
    if (it->first == std::type_index(typeid(S))) found = static_cast<S*>(it->second.get());
  }
  for (auto it = services_.begin(); !found && it != services_.end(); ++it) found = dynamic_cast<S*>(it->second.get());
  service_answers_.emplace_back(asked, found);
  return found;
}

template <class S, class... Args>
S& World::add_service(Args&&... args) {
  auto s = std::make_unique<S>(std::forward<Args>(args)...);
  S& ref = *s;
  services_.emplace_back(std::type_index(typeid(S)), std::move(s));
  service_answers_.clear();
  return ref;
}

}  // namespace hb
