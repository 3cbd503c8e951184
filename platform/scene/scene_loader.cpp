// Instantiating a scene description: create, then set fields, then commit or abandon.
// May touch: the World, the Registry, the world's AssetLibrary. Main thread only.
#include "platform/scene/scene_loader.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/assets.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

// A value that cannot be checked without the rest of the game (an asset with no library, a
// scene path in a prefab checked alone). Deliberately not a FieldError, so that no codec turns
// it into a problem on its way out.
struct Unverifiable {};

class Builder;

// The context one field value is read in: the object it sits on and the scope of its file.
class ScopeContext final : public LoadContext {
 public:
  ScopeContext(Builder& builder, Object& object, int scope_up) : builder_(builder), object_(object), scope_up_(scope_up) {}
  Object& resolve_object(std::string_view path) override;
  std::shared_ptr<const Asset> resolve_asset(std::type_index kind, std::string_view name) override;

 private:
  Builder& builder_;
  Object& object_;
  int scope_up_;
};

class Builder {
 public:
  Builder(World& world, const SceneDescription& scene, const SceneLoadOptions& options, SceneLoadResult& result)
      : world_(world), scene_(scene), options_(options), result_(result) {}

  void run() {
    HookBatch batch(world_);
    for (const ObjectDesc& root : scene_.roots) create(root, nullptr);
    for (Object* root : roots_) roots_by_name_.emplace(root->name(), root);  // the first of a name wins
    std::size_t object_index = 0;
    std::size_t component_index = 0;
    for (const ObjectDesc& root : scene_.roots) set_fields(root, object_index, component_index);
    if (!result_.ok() || options_.verify_only) {
      batch.abandon();
      return;
    }
    batch.commit();
    result_.roots = roots_;
  }

  Object& resolve_object(Object& from, int scope_up, std::string_view path) {
    if (!path.empty() && path.front() == '/') {
      if (scene_.is_prefab && options_.verify_only) throw Unverifiable{};
      return from_roots(path.substr(1));
    }
    if (scope_up < 0) return from_roots(path);
    Object* base = &from;
    for (int i = 0; i < scope_up && base; ++i) base = base->parent();
    if (!base) throw FieldError("the path \"" + std::string(path) + "\" has no prefab root to start from");
    if (path.empty()) return *base;
    Object* found = base->find_child(path);
    if (!found) {
      throw FieldError("unknown object path \"" + std::string(path) + "\" below the prefab root \"" + base->path() +
                       "\" (paths in a prefab start at its root; \"/\" starts at the scene's roots)");
    }
    return *found;
  }

  std::shared_ptr<const Asset> resolve_asset(std::type_index kind, std::string_view name) {
    AssetLibrary* library = world_.service<AssetLibrary>();
    if (!library) {
      if (options_.verify_only) throw Unverifiable{};
      throw FieldError("asset \"" + std::string(name) + "\" is named, but this world has no asset library");
    }
    return library->get(kind, name);
  }

 private:
  Object& from_roots(std::string_view path) {
    const std::size_t slash = path.find('/');
    const auto root = roots_by_name_.find(path.substr(0, slash));
    if (root != roots_by_name_.end()) {
      if (slash == std::string_view::npos) return *root->second;
      if (Object* found = root->second->find_child(path.substr(slash + 1))) return *found;
    }
    throw FieldError("unknown object path \"" + std::string(path) + "\" in the scene");
  }

  void create(const ObjectDesc& d, Object* parent) {
    Object& o = world_.create_object(d.name, parent);
    objects_.push_back(&o);
    if (!parent) roots_.push_back(&o);
    o.set_tag(d.tag);
    o.set_layer(d.layer);
    o.set_survives_load(d.survives_load);
    Transform& t = o.transform();
    t.local_position = d.position;
    t.set_local_euler_degrees(d.rotation);
    t.local_scale = d.scale;
    for (const ComponentDesc& c : d.components) {
      std::unique_ptr<Component> made = c.type->make();
      if (!made) {
        problem(c.file, c.node, o.path(),
                "component type \"" + c.type->name +
                    "\" cannot be placed in a scene (it is abstract or needs constructor arguments)");
        components_.push_back(nullptr);
        continue;
      }
      Component& added = o.add_component(std::move(made));
      added.set_enabled(c.enabled);  // only the flag: the batch holds the hooks back
      components_.push_back(&added);
    }
    for (const ObjectDesc& child : d.children) create(child, &o);
    o.set_active(d.active);
  }

  void set_fields(const ObjectDesc& d, std::size_t& object_index, std::size_t& component_index) {
    Object& o = *objects_[object_index++];
    for (const ComponentDesc& c : d.components) {
      Component* component = components_[component_index++];
      if (!component) continue;
      for (const FieldValue& f : c.fields) set_field(o, *component, c, f);
    }
    for (const ObjectDesc& child : d.children) set_fields(child, object_index, component_index);
  }

  void set_field(Object& o, Component& component, const ComponentDesc& c, const FieldValue& f) {
    ScopeContext context(*this, o, f.scope_up);
    const std::string where = c.type->name + "." + f.field->name + ": ";
    try {
      f.field->read(component, *f.value, context);
    } catch (const Unverifiable&) {
      // Checked where the whole game is present.
    } catch (const FieldError& e) {
      problem(f.file, f.value, o.path(), where + e.what());
    } catch (const std::exception& e) {
      problem(f.file, f.value, o.path(), where + "the value could not be read (" + e.what() + ")");
    }
  }

  void problem(const SourceFile* file, const Json* node, std::string object_path, std::string message) {
    SceneProblem p;
    p.object_path = std::move(object_path);
    p.message = std::move(message);
    if (file) {
      const SourceFile::Position at = file->locate(node);
      p.file = file->label();
      p.line = at.line;
      p.column = at.column;
      p.json_path = at.json_path;
    }
    result_.problems.push_back(std::move(p));
  }

  World& world_;
  const SceneDescription& scene_;
  const SceneLoadOptions& options_;
  SceneLoadResult& result_;
  std::vector<Object*> roots_;
  // References name roots by path; a scene of thousands of rooms cannot search the list each time.
  std::unordered_map<std::string_view, Object*> roots_by_name_;
  std::vector<Object*> objects_;        // every created object, depth-first as described
  std::vector<Component*> components_;  // in the same order; null where one could not be made
};

Object& ScopeContext::resolve_object(std::string_view path) { return builder_.resolve_object(object_, scope_up_, path); }

std::shared_ptr<const Asset> ScopeContext::resolve_asset(std::type_index kind, std::string_view name) {
  return builder_.resolve_asset(kind, name);
}

}  // namespace

SceneLoadResult instantiate_scene(World& world, const SceneDescription& scene, const SceneLoadOptions& options) {
  SceneLoadResult result;
  if (!scene.ok()) {
    result.problems = scene.problems;
    return result;
  }
  Builder(world, scene, options, result).run();
  return result;
}

}  // namespace hb
