/*
 * Keeps an object's tree links, active state and components in step. Each object holds its own
 * flag and a cached one for the hierarchy; set_active and set_parent both end in refresh_active,
 * which works out the wanted state and hands any change to the world's core for the whole subtree.
 * While hooks are deferred, flags and links are recorded but nothing is activated.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/core/world_core.h"

namespace hb {

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Components go first so that their Refs read null before the object's own do.
  components_.clear();
  revoke();
}

void Object::set_layer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void Object::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  if (hooks_deferred_ || pending_destroy_) return;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void Object::refresh_active(bool parent_active) {
  const bool now_active = parent_active && active_self_ && !hooks_deferred_;
  // Switching on a child of an inactive parent gives false, which equals the cached flag, so the
  // core is not called.
  if (now_active == active_in_hierarchy_) return;
  if (now_active) {
    world_.core_->activate_subtree(*this);
  } else {
    world_.core_->deactivate_subtree(*this);
  }
}

void Object::set_parent(Object* parent, bool keep_world) {
  if (parent == parent_ || parent == this) return;
  for (const Object* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read while the old parent is still linked, then written back under the new one. Scale is not
  // carried over.
  const glm::vec3 world_position = transform_.position();
  const glm::quat world_rotation = transform_.rotation();
  if (parent_) parent_->remove_child(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world) {
    transform_.set_position(world_position);
    transform_.set_rotation(world_rotation);
  }
  if (!hooks_deferred_) refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void Object::remove_child(Object* child) { std::erase(children_, child); }

Object* Object::find_child(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const Object* child : current->children_) {
      if (child->name_ == part && !child->pending_destroy_) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    // "A/B" matches A and leaves "B", whose match leaves an empty path and ends the loop. The
    // first sibling of a name is final, with no backtracking; an empty path returns this object.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(current);
}

Object* Object::find_descendant(std::string_view name) const {
  for (Object* child : children_) {
    if (child->name_ == name) return child;
    if (Object* found = child->find_descendant(name)) return found;
  }
  return nullptr;
}

std::string Object::path() const {
  std::string result = name_;
  for (const Object* p = parent_; p; p = p->parent_) result = p->name_ + "/" + result;
  return result;
}

Component& Object::add_component(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  world_.core_->component_added(c);
  if (active_in_hierarchy_ && !hooks_deferred_) {
    c.created_ = true;
    c.created();
    // Tested again because created() may have switched the component or object off, or already led
    // to on_enable; the flag keeps that hook from running twice.
    if (c.enabled_ && active_in_hierarchy_ && !c.enable_hook_ran_) {
      c.enable_hook_ran_ = true;
      c.on_enable();
      world_.core_->queue_start(c);
    }
  }
  return c;
}

}  // namespace hb
