/*
 * Builds the copy in two passes inside one hook batch. copy_tree creates objects and freshly made
 * components, records in the context which original path became which copy, and collects the
 * component pairs. copy_fields then writes out each field of an original and reads it into its
 * partner, resolving names through that same context. The batch is committed only if every field
 * went through; otherwise it is abandoned and the caller gets null.
 */
#include "platform/core/object_copy.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/core/world_driver.h"

namespace hb {

namespace {

// Non-owning; type is never null, since copy_tree skips components without a registered type.
struct ComponentPair {
  const Component* original;
  Component* copy;
  const TypeInfo* type;
};

// Field values name objects by path: a path inside the original tree means the matching copy.
class CopyContext : public LoadContext {
 public:
  explicit CopyContext(World& world) : world_(world) {}

  void map(const Object& original, Object& copy) { copies_[original.path()] = &copy; }

  // Copies are tried first, because the original is still in the world and would be found under
  // the same path. Copying "Hud/Label", the path "Hud/Label/Icon" gives the new Icon, while
  // "Hud/Score" falls through to the world.
  Object& resolve_object(std::string_view path) override {
    if (auto it = copies_.find(std::string(path)); it != copies_.end()) return *it->second;
    if (Object* found = find_any(path)) return *found;
    throw FieldError("no object at \"" + std::string(path) + "\"");
  }

  std::shared_ptr<const Asset> resolve_asset(std::type_index kind, std::string_view name) override {
    auto* library = world_.service<AssetLibrary>();
    if (!library) throw FieldError("no asset library to find \"" + std::string(name) + "\"");
    try {
      return library->get(kind, name);
    } catch (const AssetError& e) {
      // Converted because copy_fields catches FieldError alone.
      throw FieldError(e.what());
    }
  }

 private:
  // A reference may name a switched-off object, which World::find_object would not see.
  Object* find_any(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view root_name = path.substr(0, slash);
    for (Object* root : world_.roots()) {
      if (root->name() != root_name) continue;
      if (slash == std::string_view::npos) return root;
      // For "A/B/C" this looks for "B/C" under a root named A; a miss goes on to the next root, as
      // several may share the name.
      if (Object* found = root->find_child(path.substr(slash + 1))) return found;
    }
    return nullptr;
  }

  World& world_;
  std::unordered_map<std::string, Object*> copies_;
};

Object& copy_tree(const Object& original, Object* parent, CopyContext& context, std::vector<ComponentPair>& pairs) {
  World& world = original.world();
  Object& copy = world.create_object(original.name(), parent);
  copy.set_tag(original.tag());
  copy.set_layer(original.layer());
  copy.set_active(original.active_self());
  copy.transform().local_position = original.transform().local_position;
  copy.transform().local_rotation = original.transform().local_rotation;
  copy.transform().local_scale = original.transform().local_scale;
  context.map(original, copy);
  for (const auto& component : original.components()) {
    const TypeInfo* type = Registry::instance().type_of(*component);
    if (!type || !type->make) continue;
    std::unique_ptr<Component> made = type->make();
    if (!made) continue;
    // Set before the component is attached, so add_component already sees the original's enabled
    // state.
    made->set_enabled(component->enabled());
    pairs.push_back({component.get(), &copy.add_component(std::move(made)), type});
  }
  for (const Object* child : original.children()) {
    if (!child->pending_destroy()) copy_tree(*child, &copy, context, pairs);
  }
  return copy;
}

// Fields are set once every copy exists, so a reference to a later sibling finds its copy.
bool copy_fields(const std::vector<ComponentPair>& pairs, CopyContext& context) {
  for (const ComponentPair& pair : pairs) {
    for (const FieldInfo& field : pair.type->fields) {
      try {
        // Going through the written form, not a direct assignment, lets the context redirect
        // references to the copies.
        field.read(*pair.copy, field.write(*pair.original), context);
      } catch (const FieldError& e) {
        log::error("copying \"" + pair.original->object().path() + "\": " + pair.type->name + "." + field.name +
                   ": " + e.what());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

Object* copy_object(const Object& original, Object* parent) {
  World& world = original.world();
  HookBatch batch(world);
  CopyContext context(world);
  std::vector<ComponentPair> pairs;
  Object& copy = copy_tree(original, parent, context, pairs);
  if (!copy_fields(pairs, context)) {
    batch.abandon();
    return nullptr;
  }
  batch.commit();
  return &copy;
}

}  // namespace hb
