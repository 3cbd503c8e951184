// The base of every behaviour in the game. The world calls the hooks below at fixed moments
// (see World::frame for the order); a component overrides those it needs.
//
// Life of a component:
//  - created: once, when its object is first active in the hierarchy (its own enabled flag
//    does not hold it back). Store self here; do not look for others yet.
//  - enabled / disabled: each time it becomes enabled on an active object, and the reverse.
//  - start: once, before its first update, and only once it is enabled. Find others here.
//  - update: every frame while enabled on an active object, also while paused (dt is 0).
//  - late_update: the same, after every update, sequence and delayed call of the frame and
//    before the engine services' late work (animation poses, sounds); only for components
//    that ask for it with use_late_update() in their constructor.
//  - trigger and contact events arrive whether or not it is enabled.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace hb {

class Collider;
class Prefs;
class Random;
struct Contact;
struct Time;
class World;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override;

  // Components share blocks of their own (component_pool.h), away from their objects.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* memory, std::size_t size) noexcept;
  static void operator delete(void* memory, std::size_t /*size*/, std::align_val_t align) noexcept {
    ::operator delete(memory, align);
  }

  Object& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }
  const Time& time() const;
  Prefs& prefs() const;
  Random& random() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const { return enabled_ && object_->active_in_hierarchy(); }
  bool started() const { return started_; }

  template <class T>
  T* get_component() const {
    return object_->get_component<T>();
  }

  // The registry's name for this component's type (for messages, dumps and the inspector).
  virtual std::string type_name() const;

  // Timed sequences on this component's object. Starting one on an inactive object does
  // nothing and returns an invalid handle.
  SequenceHandle start_sequence(Sequence sequence);
  // A sequence that belongs to another object's activity (say, one a pause never switches
  // off), yet ends when this component is destroyed.
  SequenceHandle start_sequence_on(Object& host, Sequence sequence);
  void stop_sequence(SequenceHandle handle);
  void stop_all_sequences();  // those started through this component

  // Delayed and repeating calls on game time; they end when this component is destroyed.
  void invoke(std::function<void()> call, double delay);
  void invoke_repeating(std::function<void()> call, double delay, double interval);
  void cancel_invokes();
  bool is_invoking() const;

  // Hooks.
  virtual void created() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  virtual void on_collision_enter(const Contact& /*contact*/) {}
  virtual void on_application_quit() {}
  // true when the application goes to the background, false when it returns.
  virtual void on_application_pause(bool /*paused*/) {}

 protected:
  // Most components need no late step; those that do say so once, so the frame walks only them.
  void use_late_update() { late_update_ = true; }

 private:
  friend class Object;
  friend class World;
  friend class WorldCore;
  template <class T, class... Args>
  friend std::unique_ptr<T> make_component(Args&&... args);

  Object* object_ = nullptr;
  bool late_update_ = false;
  // False only when the factory saw that the type never declares update(): the frame's walk
  // leaves such a component out (most components are data that never step). A component made
  // any other way keeps true and is walked, which is never wrong.
  bool update_ = true;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enable_hook_ran_ = false;  // the last hook delivered was on_enable
  bool pending_destroy_ = false;
  bool queued_for_start_ = false;
  // A copy of the object's active_in_hierarchy, so the frame's dispatch reads only the
  // component (the object sits elsewhere in memory: a second cache miss per component).
  bool object_active_ = false;
};

// Whether T, or a class between it and Component, declares update(). An update that cannot be
// named from here (hidden, overloaded, not public) counts as declared.
template <class T>
constexpr bool declares_update() {
  if constexpr (requires { &T::update; }) {
    return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
  } else {
    return true;
  }
}

// How components are made wherever their type is known (Object::add_component, the registry).
template <class T, class... Args>
std::unique_ptr<T> make_component(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  static_cast<Component&>(*component).update_ = declares_update<T>();
  return component;
}

}  // namespace hb
