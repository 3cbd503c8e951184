// A scene object: name, tag, physics layer, active flag, place in the tree, transform and the
// components that give it behaviour. Objects belong to a World, which creates and removes them;
// components reach each other through their objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component_cast.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace hb {

class Component;
class World;

template <class T, class... Args>
std::unique_ptr<T> make_component(Args&&... args);  // component.h

class Object final : public Trackable {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  World& world() const { return world_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer);

  bool active_self() const { return active_self_; }
  // Active itself and through every parent; only such objects update, start and are found.
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Keeps the world position and rotation when keep_world is true, as re-parenting a carried
  // object under the camera must.
  void set_parent(Object* parent, bool keep_world = true);
  // Child path "A/B/C" below this object, any activity; nullptr when absent.
  Object* find_child(std::string_view path) const;
  // The first object of this name anywhere below this one, depth first, any activity.
  Object* find_descendant(std::string_view name) const;
  // Slash-separated path from the root, for messages and dumps.
  std::string path() const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Adds a component; on an active object its created and enabled hooks run at once.
  template <class T, class... Args>
  T& add_component(Args&&... args);
  Component& add_component(std::unique_ptr<Component> component);

  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  // This object first, then its children depth-first; include_inactive as the name says.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads (the advert components ask for this).
  void set_survives_load(bool survives) { survives_load_ = survives; }
  bool survives_load() const { return survives_load_; }

  bool pending_destroy() const { return pending_destroy_; }

 private:
  friend class World;
  friend class WorldCore;
  friend class Component;

  void refresh_active(bool parent_active);
  void remove_child(Object* child);

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // becomes true when the world activates it
  bool survives_load_ = false;
  bool pending_destroy_ = false;
  bool hooks_deferred_ = false;  // built by a scene load that has not committed yet
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<int> sequences_;  // slots of the timed sequences running on this object
};

template <class T>
T* Object::get_component() const {
  for (const auto& c : components_) {
    if (auto* t = component_cast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components() const {
  std::vector<T*> found;
  for (const auto& c : components_) {
    if (auto* t = component_cast<T>(c.get())) found.push_back(t);
  }
  return found;
}

template <class T>
T* Object::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_) return nullptr;
  if (T* t = get_component<T>()) return t;
  for (const Object* child : children_) {
    if (T* t = child->get_component_in_children<T>(include_inactive)) return t;
  }
  return nullptr;
}

template <class T>
T* Object::get_component_in_parent() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (T* t = o->get_component<T>()) return t;
  }
  return nullptr;
}

template <class T, class... Args>
T& Object::add_component(Args&&... args) {
  auto component = make_component<T>(std::forward<Args>(args)...);
  T& ref = *component;
  add_component(std::move(component));
  return ref;
}

}  // namespace hb
