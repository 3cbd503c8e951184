/*
 * Owns the scene's objects, moves time on and calls the components' hooks in a fixed order. Each
 * frame sets the clocks, then runs physics steps, starts, updates, sequences, delayed calls and
 * late updates, and ends by removing what was destroyed and loading a requested scene. Destroying
 * only marks; remove_destroyed later runs the last hooks and frees the memory. Sequences live in
 * reusable slots, whose generation number tells live wakes and handles from stale ones. Objects
 * built under a HookBatch stay inactive until the outermost batch commits.
 */
#include "platform/core/world.h"

#include "platform/core/world_core.h"
#include "platform/core/world_driver.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/services/prefs.h"

namespace hb {
namespace {

// A frame that owes more physics steps than this drops the rest, so one long frame (a
// debugger stop, a slow load) cannot snowball into many.
constexpr int kMaxPhysicsStepsPerFrame = 8;

// How many entries ahead the frame's walks ask for memory: far enough to hide a miss behind
// the work on the entries between, near enough that what arrives is still in cache.
constexpr std::size_t kPrefetchAhead = 8;

// Brings in the cache lines the dispatch reads: the virtual table pointer and the flags.
void prefetch_component(const Component* c) {
  const char* at = reinterpret_cast<const char*>(c);
  __builtin_prefetch(at);
  __builtin_prefetch(at + sizeof(Component) - 1);
}

}  // namespace

World::World(Prefs& prefs, std::uint64_t seed)
    : prefs_(prefs), random_(seed), core_(std::make_unique<WorldCore>(*this)) {}

// The objects go before the services, which their components may still reach while going.
World::~World() { core_.reset(); }

WorldCore::~WorldCore() {
  // Sequence frames may hold Refs and locals of components; end them before the objects go.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].in_use && slots_[i].root) slots_[i].root.destroy();
  }
  slots_.clear();
  objects_.clear();
}

// ---------------------------------------------------------------- objects

Object& WorldCore::create_object(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(world_, std::move(name)));
  Object& o = *objects_.back();
  // Inside a hook batch the object starts inactive, even under an active parent; commit_batch
  // brings it to its real state later.
  o.hooks_deferred_ = hook_batches_ > 0;
  ++components_version_;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  o.active_in_hierarchy_ = !o.hooks_deferred_ && (!parent || parent->active_in_hierarchy_);
  return o;
}

// Marks the object, its components and its subtree, and frees nothing: pointers stay valid until
// remove_destroyed runs, normally at the end of the frame. A repeated call does nothing.
void WorldCore::destroy(Object& object) {
  if (object.pending_destroy_) return;
  object.pending_destroy_ = true;
  for (auto& c : object.components_) c->pending_destroy_ = true;
  for (Object* child : object.children_) destroy(*child);
  destroy_pending_ = true;
}

void WorldCore::destroy(Component& component) {
  component.pending_destroy_ = true;
  destroy_pending_ = true;
}

// Frees at once instead of at the end of the frame, and with it everything else already marked, so
// references to any of those are dead on return.
void WorldCore::destroy_immediate(Object& object) {
  destroy(object);
  remove_destroyed();
}

// ---------------------------------------------------------------- searches

namespace {

// Depth first: a child's whole subtree is searched before its next sibling. A child marked for
// destruction hides everything below it.
Object* find_below_including_inactive(const Object& from, std::string_view name) {
  for (Object* child : from.children()) {
    if (child->pending_destroy()) continue;
    if (child->name() == name) return child;
    if (Object* found = find_below_including_inactive(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

Object* World::find_object_including_inactive(std::string_view name) const {
  for (Object* root : roots()) {
    if (root->pending_destroy()) continue;
    if (root->name() == name) return root;
    if (Object* found = find_below_including_inactive(*root, name)) return found;
  }
  return nullptr;
}

// A plain name matches an active object at any depth, and the earliest created wins, as objects_
// keeps creation order. With a slash, "hall/lamp" takes "hall" as the name of a root and hands
// "lamp" to find_child.
Object* World::find_object(std::string_view name) const {
  const auto& objects_ = core_->objects();
  const auto slash = name.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view root_name = name.substr(0, slash);
    for (const auto& o : objects_) {
      if (o->parent_ || o->name_ != root_name || !o->active_in_hierarchy_ || o->pending_destroy_) continue;
      Object* found = o->find_child(name.substr(slash + 1));
      if (found && found->active_in_hierarchy_) return found;
    }
    return nullptr;
  }
  for (const auto& o : objects_) {
    if (o->active_in_hierarchy_ && !o->pending_destroy_ && o->name_ == name) return o.get();
  }
  return nullptr;
}

Object* World::find_with_tag(std::string_view tag) const {
  const auto& objects_ = core_->objects();
  for (const auto& o : objects_) {
    if (o->active_in_hierarchy_ && !o->pending_destroy_ && o->tag_ == tag) return o.get();
  }
  return nullptr;
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
  const auto& objects_ = core_->objects();
  std::vector<Object*> found;
  for (const auto& o : objects_) {
    if (o->active_in_hierarchy_ && !o->pending_destroy_ && o->tag_ == tag) found.push_back(o.get());
  }
  return found;
}

std::vector<Object*> World::roots() const {
  const auto& objects_ = core_->objects();
  std::vector<Object*> found;
  for (const auto& o : objects_) {
    if (!o->parent_ && !o->pending_destroy_) found.push_back(o.get());
  }
  return found;
}

std::size_t World::object_count() const { return core_->objects().size(); }

const std::vector<World::TypedEntry>& World::typed_components(std::type_index type, Caster cast) const {
  return core_->typed_components(type, cast);
}

// Keeps one list per type and refills it only when components_version_ has moved on. Components
// that are inactive or marked for destruction are listed too. The refill happens in place, so
// asking again for the same type after adding a component changes a list the caller may still be
// walking.
const std::vector<World::TypedEntry>& WorldCore::typed_components(std::type_index type, World::Caster cast) {
  TypedList& list = typed_[type];
  if (list.version == components_version_) return list.entries;
  list.entries.clear();
  for (const auto& o : objects_) {
    for (const auto& c : o->components_) {
      if (void* typed = cast(c.get())) list.entries.push_back({c.get(), typed});
    }
  }
  list.version = components_version_;
  return list.entries;
}

// ---------------------------------------------------------------- activation

void WorldCore::set_active_in_hierarchy(Object& object, bool active) {
  object.active_in_hierarchy_ = active;
  // Each component carries a copy of the flag so that run_updates can test it without touching the
  // object's memory. The two must change together.
  for (auto& c : object.components_) c->object_active_ = active;
}

void WorldCore::activate_subtree(Object& object) {
  set_active_in_hierarchy(object, true);
  run_created_and_enabled(object);
  // A hook may have switched the object off again; its children then stay off.
  if (!object.active_in_hierarchy_) return;
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    // The flag is read again for each child, as a child's hook may switch this object off, and the
    // remaining children must then be refreshed as inactive.
    object.children_[i]->refresh_active(object.active_in_hierarchy_);
  }
}

void WorldCore::deactivate_subtree(Object& object) {
  // The flag drops before the hooks run, so on_disable already sees the object as inactive. Its
  // sequences end after its own hooks and before the children are refreshed.
  set_active_in_hierarchy(object, false);
  run_disabled(object);
  cancel_object_sequences(object);
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    object.children_[i]->refresh_active(false);
  }
}

// For each component in turn, created() runs once in its life and on_enable() once per switch-on.
// Both flags are set before the hook is called, so a hook that leads back here does not run it
// again.
void WorldCore::run_created_and_enabled(Object& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.pending_destroy_) continue;
    if (!c.created_) {
      c.created_ = true;
      c.created();
    }
    // created() may have switched the object off. A later activation picks up where this one
    // stopped, since the flags record what has run.
    if (!object.active_in_hierarchy_) return;
    if (c.enabled_ && !c.enable_hook_ran_) {
      c.enable_hook_ran_ = true;
      c.on_enable();
      queue_start(c);
    }
  }
}

void WorldCore::run_disabled(Object& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.enable_hook_ran_) {
      c.enable_hook_ran_ = false;
      c.on_disable();
    }
  }
}

void WorldCore::component_added(Component& component) {
  component.object_active_ = component.object_->active_in_hierarchy_;
  ++components_version_;
  updatables_.push_back(&component);
  if (component.update_) steppers_.push_back(&component);
  if (component.late_update_) late_updatables_.push_back(&component);
}

void WorldCore::queue_start(Component& component) {
  if (component.started_ || component.queued_for_start_) return;
  component.queued_for_start_ = true;
  start_queue_.push_back(&component);
}

// ---------------------------------------------------------------- hook batches

void WorldCore::commit_batch(std::size_t first_object) {
  if (--hook_batches_ > 0) return;  // the outer batch activates everything at once
  std::vector<Object*> built;
  for (std::size_t i = first_object; i < objects_.size(); ++i) {
    if (objects_[i]->hooks_deferred_) built.push_back(objects_[i].get());
  }
  // Only the batch's own roots are refreshed; activation reaches their children in tree
  // order. A parent built in the batch is still marked deferred here.
  std::vector<Object*> roots;
  for (Object* o : built) {
    if (!o->parent_ || !o->parent_->hooks_deferred_) roots.push_back(o);
  }
  for (Object* o : built) o->hooks_deferred_ = false;
  for (Object* o : roots) {
    if (!o->pending_destroy_) o->refresh_active(o->parent_ ? o->parent_->active_in_hierarchy_ : true);
  }
}

// Undoes a build: objects from first_object on that are still deferred are marked and removed at
// once. Components whose on_enable has not run get no on_disable either.
void WorldCore::abandon_batch(std::size_t first_object) {
  --hook_batches_;
  for (std::size_t i = first_object; i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    if (!o.hooks_deferred_) continue;
    o.pending_destroy_ = true;
    for (auto& c : o.components_) c->pending_destroy_ = true;
  }
  remove_destroyed();
}

// ---------------------------------------------------------------- time and the frame

void World::set_time_scale(float scale) { time_.time_scale = std::max(0.0f, scale); }

void WorldCore::frame(float real_dt) {
  real_dt = std::max(0.0f, real_dt);
  ++world_.time_.frame_count;
  world_.time_.unscaled_delta_time = real_dt;
  world_.time_.delta_time = real_dt * world_.time_.time_scale;
  world_.time_.real_time += real_dt;
  world_.time_.game_time += world_.time_.delta_time;

  for (auto& [type, s] : world_.services_) s->begin_frame(world_);

  if (world_.time_.time_scale > 0) {
    physics_accumulator_ += world_.time_.delta_time;
    int steps = 0;
    // With a time scale of 1 and a fixed step of 0.02 s, a 0.05 s frame runs two steps and leaves
    // about 0.01 s for the next. A 1 s frame stops after 8 steps, 0.16 s, and the rest is dropped.
    while (physics_accumulator_ >= world_.time_.fixed_delta_time && steps < kMaxPhysicsStepsPerFrame) {
      for (auto& [type, s] : world_.services_) s->physics_step(world_, world_.time_.fixed_delta_time);
      physics_accumulator_ -= world_.time_.fixed_delta_time;
      ++steps;
    }
    if (steps == kMaxPhysicsStepsPerFrame) physics_accumulator_ = 0;
  }

  run_starts();
  run_updates();
  resume_sequences();
  run_invokes();
  run_late_updates();
  for (auto& [type, s] : world_.services_) s->late_update(world_);
  end_of_frame();
}

void WorldCore::run_starts() {
  // Starting may enable further components; they start in the same frame.
  for (int round = 0; round < 16 && !start_queue_.empty(); ++round) {
    // Swapped out because start() may add to start_queue_. After 16 rounds the remainder stays
    // queued for the next frame, so components that keep enabling each other cannot hang this one.
    std::vector<Component*> queue;
    queue.swap(start_queue_);
    for (Component* c : queue) {
      // Cleared even for a component skipped below, or queue_start would turn it away when it is
      // enabled again.
      c->queued_for_start_ = false;
      if (c->started_ || c->pending_destroy_ || !c->is_active_and_enabled()) continue;
      c->started_ = true;
      c->start();
    }
  }
}

void WorldCore::run_updates() {
  // Fixed before the walk, so a component added by an update() waits for the next frame. Walking
  // by index still works when such an addition makes the vector grow.
  const std::size_t count = steppers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A world larger than the cache would otherwise wait on memory at every component.
    if (i + kPrefetchAhead < count) prefetch_component(steppers_[i + kPrefetchAhead]);
    Component* c = steppers_[i];
    if (c->started_ && c->enabled_ && !c->pending_destroy_ && c->object_active_) c->update();
  }
}

void WorldCore::run_late_updates() {
  const std::size_t count = late_updatables_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = late_updatables_[i];
    if (c->started_ && c->enabled_ && !c->pending_destroy_ && c->object_active_) c->late_update();
  }
}

// ---------------------------------------------------------------- sequences

SequenceHandle WorldCore::start_sequence(Component& owner, Sequence sequence) {
  return start_sequence(owner, std::move(sequence), owner.object());
}

// Takes over the coroutine, gives it a slot and runs it up to its first wait before returning. The
// result is an empty handle if the object is inactive, or if it or the owner is marked for
// destruction.
SequenceHandle WorldCore::start_sequence(Component& owner, Sequence sequence, Object& object) {
  if (!object.active_in_hierarchy_ || object.pending_destroy_ || owner.pending_destroy_) return {};
  Sequence::Handle handle = sequence.release();
  if (!handle) return {};
  int slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<int>(slots_.size());
    slots_.emplace_back();
  }
  SequenceSlot& s = slots_[slot];
  s.root = handle;
  s.owner_object = &object;
  s.owner = &owner;
  s.running = false;
  s.cancel_requested = false;
  s.in_use = true;
  handle.promise().world = &world_;
  handle.promise().slot = slot;
  object.sequences_.push_back(slot);
  ++live_sequences_;
  // Built before the first run, which may grow slots_ and leave s dangling, or finish the sequence
  // and raise the slot's generation. A sequence that ended at once thus gives a handle that
  // stop_sequence ignores.
  const SequenceHandle result{slot, s.generation};
  s.leaf = handle;
  resume_slot(slot, s.generation);
  return result;
}

void WorldCore::stop_sequence(SequenceHandle handle) {
  if (!handle.valid() || handle.slot >= static_cast<int>(slots_.size())) return;
  SequenceSlot& s = slots_[handle.slot];
  if (!s.in_use || s.generation != handle.generation) return;
  // A coroutine must not be destroyed while it is executing, so one that stops itself is only
  // marked, and resume_slot finishes it when it next suspends.
  if (s.running) {
    s.cancel_requested = true;
  } else {
    finish_slot(handle.slot);
  }
}

void WorldCore::stop_sequences_of(const Component& owner) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].in_use && slots_[i].owner == &owner) {
      stop_sequence({static_cast<int>(i), slots_[i].generation});
    }
  }
}

void WorldCore::cancel_object_sequences(Object& object) {
  // A copy, because finish_slot erases from object.sequences_ as the loop goes.
  const std::vector<int> running = object.sequences_;
  for (int slot : running) stop_sequence({slot, slots_[slot].generation});
}

// Records where to go on and queues a wake on the chosen clock. The leaf is the coroutine that
// waited, and resume_slot continues that one, while the root decides when the whole sequence is
// done. wait_frame keeps the wake from being served in the frame that asked for it.
void WorldCore::schedule_wait(int slot, std::coroutine_handle<> leaf, WaitClock clock, double seconds) {
  SequenceSlot& s = slots_[slot];
  s.leaf = leaf;
  s.wait_frame = world_.time_.frame_count;
  const Wake wake{0, slot, s.generation};
  switch (clock) {
    case WaitClock::frame:
      frame_waits_.push_back(wake);
      return;
    case WaitClock::game:
      // Game time stands still at a time scale of 0, so these waits pause with it, while frame and
      // real-time waits go on.
      game_waits_.push({world_.time_.game_time + seconds, wake.slot, wake.generation});
      return;
    case WaitClock::real:
      real_waits_.push({world_.time_.real_time + seconds, wake.slot, wake.generation});
      return;
  }
}

void WorldCore::resume_slot(int slot, std::uint32_t generation) {
  if (!slots_[slot].in_use || slots_[slot].generation != generation) return;
  slots_[slot].running = true;
  slots_[slot].leaf.resume();
  // The vector may have grown while the sequence ran; index afresh.
  SequenceSlot& s = slots_[slot];
  s.running = false;
  if (s.root.done() || s.cancel_requested) finish_slot(slot);
}

// The bookkeeping is done before the coroutine is destroyed, because that runs the destructors of
// its locals, which may call back into the world. Raising the generation makes queued wakes and
// held handles stale without having to find them.
void WorldCore::finish_slot(int slot) {
  SequenceSlot& s = slots_[slot];
  std::coroutine_handle<> root = s.root;
  Object* owner_object = s.owner_object;
  s.root = {};
  s.in_use = false;
  s.owner = nullptr;
  s.owner_object = nullptr;
  ++s.generation;
  free_slots_.push_back(slot);
  --live_sequences_;
  std::erase(owner_object->sequences_, slot);
  root.destroy();
}

void WorldCore::resume_sequences() {
  if (!frame_waits_.empty()) {
    std::vector<Wake> waiting;
    // Swapped out first, as resumed sequences may append new frame waits while the loop runs. A
    // wait begun during the updates of frame 10 is put back in frame 10 and resumed in frame 11.
    waiting.swap(frame_waits_);
    for (const Wake& w : waiting) {
      if (!waiting_in(w)) continue;
      if (slots_[w.slot].wait_frame < world_.time_.frame_count) {
        resume_slot(w.slot, w.generation);
      } else {
        frame_waits_.push_back(w);
      }
    }
  }
  resume_due(game_waits_, world_.time_.game_time);
  resume_due(real_waits_, world_.time_.real_time);
}

// Slots are reused, so being in use is not enough. If slot 3 finishes at generation 5, its next
// sequence has generation 6, and a left-over wake for 5 no longer matches.
bool WorldCore::waiting_in(const Wake& w) const { return slots_[w.slot].in_use && slots_[w.slot].generation == w.generation; }

void WorldCore::resume_due(WaitQueue& queue, double now) {
  // Take every due wait off the queue before resuming any, so that a wait begun while
  // resuming is never resumed in the same frame, however short it is.
  due_.clear();
  queue.take_due(now, due_);
  std::vector<Wake> ready;
  ready.swap(due_);
  const std::size_t count = ready.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Due waits come in no order of memory: ask early for each one's record and, once that
    // has arrived, for the sequence's own frame, so a large world does not wait on both.
    if (i + 2 * kPrefetchAhead < count) __builtin_prefetch(&slots_[ready[i + 2 * kPrefetchAhead].slot]);
    if (i + kPrefetchAhead < count) {
      // The frame's resume point sits after the promise, a cache line in.
      const char* frame = static_cast<const char*>(slots_[ready[i + kPrefetchAhead].slot].leaf.address());
      __builtin_prefetch(frame);
      __builtin_prefetch(frame + 64);
    }
    const Wake& w = ready[i];
    if (!waiting_in(w)) continue;  // ended meanwhile
    // The wait put back here is already due, so push files it in the cursor's bucket, where the
    // next take_due finds it.
    if (slots_[w.slot].wait_frame == world_.time_.frame_count) {
      // Begun in this very frame (during update): it resumes in the next one.
      queue.push(w);
    } else {
      resume_slot(w.slot, w.generation);
    }
  }
  ready.clear();
  due_.swap(ready);  // keep the capacity for the next frame
}

// Rethrowing sorts the exception by type to get at its message. Once it is logged, the coroutine
// goes on to its final suspend point, and the frame carries on with the other sequences.
void Sequence::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::error(std::string("a timed sequence failed: ") + e.what());
  } catch (...) {
    log::error("a timed sequence failed");
  }
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const {
  auto& promise = h.promise();
  if (!promise.world || promise.slot < 0) {
    log::error("a timed sequence waited without being started on a component; it stays stopped");
    return;
  }
  promise.world->core_->schedule_wait(promise.slot, h, clock, seconds);
}

// ---------------------------------------------------------------- delayed calls

void WorldCore::add_invoke(Component& owner, std::function<void()> call, double delay, double interval) {
  // Remembering the frame keeps a 0-second call out of the frame that asked for it.
  invokes_.push_back(Invoke{Ref<Component>(owner), std::move(call), world_.time_.game_time + std::max(0.0, delay),
                            interval, world_.time_.frame_count});
}

void WorldCore::cancel_invokes(const Component& owner) {
  std::erase_if(invokes_, [&](const Invoke& i) { return i.owner.get() == &owner; });
}

bool WorldCore::has_invokes(const Component& owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& i) { return i.owner.get() == &owner; });
}

void WorldCore::run_invokes() {
  const std::size_t count = invokes_.size();
  // Calls may add or cancel others. Additions carry this frame's number and are passed over; a
  // cancellation shrinks the vector, hence the second bound.
  for (std::size_t i = 0; i < count && i < invokes_.size(); ++i) {
    Invoke& inv = invokes_[i];
    Component* owner = inv.owner.get();
    if (!owner || owner->pending_destroy_ || inv.due > world_.time_.game_time || inv.scheduled_frame >= world_.time_.frame_count) continue;
    // Copied out because the call may make invokes_ grow or shrink, which would destroy the
    // function while it runs. For the same reason inv must not be used after call().
    std::function<void()> call = inv.call;
    if (inv.interval >= 0) {
      // A repeating call moves on by one interval per run and runs at most once a frame. With an
      // interval of 0.1 s, a call due at 1.0 s and served at 1.5 s is next due at 1.1 s, so it
      // catches up over the following frames. The floor of 1e-6 keeps due moving when the interval
      // is 0.
      inv.due += std::max(inv.interval, 1e-6);
    } else {
      // A negative interval means a single call; emptying it marks the entry for the sweep below.
      inv.call = nullptr;
    }
    call();
  }
  std::erase_if(invokes_, [](const Invoke& i) { return !i.call || !i.owner; });
}

// ---------------------------------------------------------------- end of frame, scenes

void WorldCore::end_of_frame() {
  if (destroy_pending_) remove_destroyed();
  if (pending_load_) flush_scene_load();
}

void WorldCore::remove_destroyed() {
  // Cleared before the hooks, so a destroy() made by one of them sets it again and the next end of
  // frame takes another pass.
  destroy_pending_ = false;
  ++components_version_;
  // Hooks first, while every object still exists: disabled for what was enabled.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      if (!c.pending_destroy_) continue;
      if (c.enable_hook_ran_) {
        c.enable_hook_ran_ = false;
        c.on_disable();
      }
      stop_sequences_of(c);
    }
    if (o.pending_destroy_) cancel_object_sequences(o);
  }
  // Hooks may have destroyed more; mark their children too before removal.
  for (auto& o : objects_) {
    if (o->pending_destroy_) {
      for (auto& c : o->components_) c->pending_destroy_ = true;
    }
  }
  // These lists hold raw pointers, so they are purged before the components are freed further
  // down.
  std::erase_if(updatables_, [](Component* c) { return c->pending_destroy_; });
  std::erase_if(steppers_, [](Component* c) { return c->pending_destroy_; });
  std::erase_if(late_updatables_, [](Component* c) { return c->pending_destroy_; });
  std::erase_if(start_queue_, [](Component* c) { return c->pending_destroy_; });
  for (auto& o : objects_) {
    if (o->pending_destroy_) {
      if (o->parent_ && !o->parent_->pending_destroy_) o->parent_->remove_child(o.get());
      continue;
    }
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->pending_destroy_; });
  }
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->pending_destroy_; });
}

// Only stores the request; the load happens in flush_scene_load. A second request before then
// replaces the first.
void WorldCore::request_scene_load(SceneInfo info, std::function<bool(World&)> builder) {
  pending_info_ = std::move(info);
  pending_load_ = std::move(builder);
}

void WorldCore::unload_scene() {
  for (auto& o : objects_) {
    // destroy() carries the mark down whole trees without looking at survives_load_, so the flag
    // counts on roots only.
    if (!o->parent_ && !o->survives_load_) destroy(*o);
  }
  remove_destroyed();
  // Waits of the old scene's sequences are stale now; drop them so the queues stay small.
  auto stale = [this](const Wake& w) { return !waiting_in(w); };
  std::erase_if(frame_waits_, stale);
  game_waits_.remove_if(stale);
  real_waits_.remove_if(stale);
  std::erase_if(invokes_, [](const Invoke& i) { return !i.owner; });
}

void WorldCore::flush_scene_load() {
  if (!pending_load_) return;
  // Taken out before anything runs, so a load requested by the builder is kept for a later flush.
  // The explicit null is needed because a moved-from std::function is left in an unspecified
  // state.
  auto builder = std::move(pending_load_);
  pending_load_ = nullptr;
  unload_scene();
  // Services hear of the change when the old objects are gone, the builder has not yet run, and
  // scene_ still describes the old scene.
  for (auto& [type, s] : world_.services_) s->scene_changed(world_);
  world_.prefs_.checkpoint();
  world_.scene_ = pending_info_;
  if (!builder(world_)) {
    log::error("scene \"" + pending_info_.name + "\" could not be loaded; nothing of it runs");
    world_.scene_ = SceneInfo{};
  }
}

// ---------------------------------------------------------------- application

void WorldCore::for_each_component(const std::function<void(Component&)>& fn) {
  // Unlike run_updates, this also reaches components that are disabled or not yet started, as long
  // as their object is active. Components added by fn are left out.
  const std::size_t count = updatables_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updatables_[i];
    if (c && !c->pending_destroy_ && c->object_->active_in_hierarchy_) fn(*c);
  }
}

void WorldCore::application_quit() {
  if (world_.quit_requested_) return;
  // Set before the hooks, so one that asks to quit again returns at once. The checkpoint comes
  // last, after any prefs the hooks changed.
  world_.quit_requested_ = true;
  for_each_component([](Component& c) { c.on_application_quit(); });
  world_.prefs_.checkpoint();
}

void WorldCore::set_background(bool background) {
  if (background == world_.in_background_) return;
  world_.in_background_ = background;
  for_each_component([background](Component& c) { c.on_application_pause(background); });
  for (auto& entry : world_.services_) entry.second->application_pause(world_, background);
  if (background) world_.prefs_.checkpoint();
}

// ---------------------------------------------------------------- the world's own forwards

Object& World::create_object(std::string name, Object* parent) { return core_->create_object(std::move(name), parent); }
void World::destroy(Object& object) { core_->destroy(object); }
void World::destroy(Component& component) { core_->destroy(component); }
void World::request_scene_load(SceneInfo info, std::function<bool(World&)> builder) {
  core_->request_scene_load(std::move(info), std::move(builder));
}
bool World::scene_load_pending() const { return core_->scene_load_pending(); }

// ---------------------------------------------------------------- the engine's handle

void WorldDriver::frame(float real_dt) { world_.core_->frame(real_dt); }
void WorldDriver::flush_scene_load() { world_.core_->flush_scene_load(); }
void WorldDriver::destroy_immediate(Object& object) { world_.core_->destroy_immediate(object); }
void WorldDriver::set_fixed_delta_time(float seconds) { world_.time_.fixed_delta_time = seconds; }
void WorldDriver::application_quit() { world_.core_->application_quit(); }
void WorldDriver::set_background(bool background) { world_.core_->set_background(background); }
std::size_t WorldDriver::running_sequences() const { return world_.core_->running_sequences(); }

// Remembers how many objects exist, so that those created from here on, at this index or above,
// can be found again. While a batch is open, create_object defers activation.
HookBatch::HookBatch(World& world) : world_(world), first_object_(world.core_->objects().size()) {
  world_.core_->begin_batch();
}

HookBatch::~HookBatch() {
  // Leaving the scope without commit(), by early return or exception, throws away what was built.
  if (!done_) abandon();
}

void HookBatch::commit() {
  if (done_) return;
  // Set first, so that if a hook throws during the commit, the destructor does not go on to
  // abandon a batch already closed.
  done_ = true;
  world_.core_->commit_batch(first_object_);
}

void HookBatch::abandon() {
  if (done_) return;
  done_ = true;
  world_.core_->abandon_batch(first_object_);
}

}  // namespace hb
