/*
 * Forwards a component's requests to the world its object lives in: clock, preferences and random
 * numbers come from World, while sequences and delayed calls are started in its core on this
 * component's behalf. Enabling is decided here, where enable_hook_ran_ keeps set_enabled from
 * running the same hook twice in a row.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/component_pool.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/core/world_core.h"

namespace hb {

Component::~Component() = default;

void* Component::operator new(std::size_t size) { return component_pool::allocate(size); }
void Component::operator delete(void* memory, std::size_t size) noexcept { component_pool::release(memory, size); }

const Time& Component::time() const { return world().time(); }
Prefs& Component::prefs() const { return world().prefs(); }
Random& Component::random() const { return world().random(); }

std::string Component::type_name() const {
  // typeid sees the most derived type; an unregistered one falls back to the compiler's own,
  // possibly mangled, name.
  if (const TypeInfo* info = Registry::instance().find(typeid(*this))) return info->name;
  return typeid(*this).name();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation, on an inactive object or once destruction is pending, only the flag changes.
  if (!created_ || !object_->active_in_hierarchy() || pending_destroy_) return;
  if (enabled && !enable_hook_ran_) {
    // Set before the hook, so an on_enable that disables the component again still gets its
    // on_disable.
    enable_hook_ran_ = true;
    on_enable();
    world().core_->queue_start(*this);
  } else if (!enabled && enable_hook_ran_) {
    enable_hook_ran_ = false;
    on_disable();
  }
}

SequenceHandle Component::start_sequence(Sequence sequence) { return world().core_->start_sequence(*this, std::move(sequence)); }

SequenceHandle Component::start_sequence_on(Object& host, Sequence sequence) {
  return world().core_->start_sequence(*this, std::move(sequence), host);
}

void Component::stop_sequence(SequenceHandle handle) { world().core_->stop_sequence(handle); }

void Component::stop_all_sequences() { world().core_->stop_sequences_of(*this); }

// The -1 stands in place of a repeat interval: this call runs once.
void Component::invoke(std::function<void()> call, double delay) { world().core_->add_invoke(*this, std::move(call), delay, -1); }

void Component::invoke_repeating(std::function<void()> call, double delay, double interval) {
  world().core_->add_invoke(*this, std::move(call), delay, interval);
}

void Component::cancel_invokes() { world().core_->cancel_invokes(*this); }

bool Component::is_invoking() const { return world().core_->has_invokes(*this); }

}  // namespace hb
