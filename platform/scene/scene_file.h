// Scene and prefab files: reads a JSON file into a description of objects, components and
// field values, checked against the component registry, with every prefab instance expanded.
// Also reads the scene catalogue. May touch: the file system (reads only) and the Registry
// (reads only). Never the World: the asynchronous load runs this on a worker thread.
//
// ---- a scene file (content/scenes/*.json)
//   { "scene": "House01", "objects": [ OBJECT, ... ] }          the roots, in order
//
// ---- a prefab file (content/prefabs/NAME.json; NAME may hold '/' for sub-folders)
//   { "root": OBJECT }
//
// ---- OBJECT: every key but "name" is optional; the defaults are shown
//   { "name": "Hall", "tag": "Untagged", "layer": 0, "active": true, "survives_load": false,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ COMPONENT, ... ], "children": [ OBJECT, ... ] }
//   position, rotation (Euler degrees) and scale are local to the parent. layer is 0..31.
//   survives_load is allowed on roots only (the world keeps roots alive, not parts of a tree).
//
// ---- a prefab instance, wherever an OBJECT may stand
//   { "prefab": "door_hinged", "name": "Door2", "position": [3, 0, 0],
//     "overrides": { "Leaf": { "Door": { "locked": true } }, "": { "active": false } },
//     "components": [ ... ], "children": [ ... ] }
//   Object properties written beside "prefab" set the instance root (the name defaults to the
//   prefab root's); "components" and "children" there are added to the instance root.
//
// ---- COMPONENT
//   { "type": "Door", "enabled": true, "fields": { "locked": true, "leaf": "Hall/Door1/Leaf" } }
//
// ---- override rules
//   - "overrides" maps a path inside the instance ("" = the instance root, "Leaf/Handle" a
//     grandchild) to an OVERRIDE. Paths name objects as the instance stands before this block
//     applies (renames in the same block do not move the addresses), and every path of a
//     block is resolved before any of it applies.
//   - An OVERRIDE is an object whose keys are object properties (name, tag, layer, active,
//     position, rotation, scale), "components" and "children" (lists added after the
//     prefab's own), or the name of a component type. A type key modifies the one component
//     of exactly that type on that object: its value maps field names to values, and the key
//     "enabled" sets the component's enabled flag. A missing component is an error (add it
//     under "components"), and so are two of that type (which one would be meant?).
//   - Nesting applies innermost first: a prefab's overrides of the prefabs inside it, then
//     the file that instances it, so the scene has the last word. A field set again replaces
//     the earlier value.
//   - A prefab that contains itself, directly or through others, is an error.
//
// ---- object paths in field values and bindings
//   "A/B" walks from the scene's roots in a scene file, and from the instance root in a prefab
//   file ("" is the root itself). A value resolves in the scope of the file that wrote it, so
//   an override written in the scene uses scene paths. A path starting with '/' always walks
//   from the scene's roots ("/Player"), which lets a prefab reach scene objects. Paths resolve
//   in the finished scene, after every override: renaming an object that a path names turns
//   that path into an unknown path, reported like any other.
//
// ---- strictness
//   Unknown keys, unknown component types and fields, and wrong value kinds are errors, so a
//   typo never passes silently. Sibling names must be unique (the roots too): every object
//   then has exactly one path, for references, overrides, the scenario runner and the
//   inspector. Comments (// and /* */) are allowed. Every problem names the file, the line and
//   column where the wrong value starts, its JSON path, the object path and the wrong name.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/registry.h"

namespace hb {

// One file's text and parsed document, kept while its values are in use so that a problem
// found later (a field value refused while instantiating) can still name its line.
class SourceFile {
 public:
  SourceFile(std::string label, std::string text, Json doc);

  const std::string& label() const { return label_; }
  const Json& doc() const { return doc_; }

  struct Position {
    int line = 0;  // 1-based; 0 when the node is not part of this file
    int column = 0;
    std::string json_path;  // objects[2].components[0].fields.locked
  };
  // Where a node of doc() starts in the text. The index is built on first use only: a good
  // file never pays for it.
  Position locate(const Json* node) const;

 private:
  void build_index() const;

  std::string label_;
  std::string text_;
  Json doc_;
  mutable std::once_flag indexed_;
  mutable std::unordered_map<const Json*, std::pair<std::size_t, std::string>> index_;  // offset, path
};

struct SceneProblem {
  std::string file;
  int line = 0;
  int column = 0;
  std::string json_path;
  std::string object_path;  // empty when the problem is not about one object
  std::string message;      // what is wrong, quoting the wrong name

  // "file:line:column: object "Hall/Door1": message [at objects[0].components[1]]"
  std::string text() const;
};

// A field value as written, with the scope its object paths resolve in.
struct FieldValue {
  const FieldInfo* field = nullptr;
  const Json* value = nullptr;
  int scope_up = -1;  // -1: from the scene's roots; n >= 0: from the object n parents up
  const SourceFile* file = nullptr;
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;
  const SourceFile* file = nullptr;
  const Json* node = nullptr;
};

struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  bool survives_load = false;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 scale{1.0f};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::string prefab;  // the prefab this object is the instance root of, if any
  const SourceFile* file = nullptr;
  const Json* node = nullptr;
};

struct SceneDescription {
  std::string name;
  std::vector<ObjectDesc> roots;
  std::vector<SceneProblem> problems;
  // One prefab checked on its own: '/' paths cannot be resolved without a scene.
  bool is_prefab = false;
  // Keeps the values above alive (descriptions point into these documents).
  std::vector<std::shared_ptr<const SourceFile>> files;

  bool ok() const { return problems.empty(); }
  std::size_t object_count() const;
};

// Reads and checks a scene file; prefabs come from prefab_dir/NAME.json. Problems are
// collected in the result rather than thrown: a checker wants them all.
SceneDescription parse_scene_file(const std::filesystem::path& file, const std::filesystem::path& prefab_dir);
// The same for text already in memory; label names it in messages.
SceneDescription parse_scene_text(std::string label, std::string text, const std::filesystem::path& prefab_dir);
// One prefab alone, its root as the only root, for checking prefabs that no scene uses yet.
SceneDescription parse_prefab(std::string_view name, const std::filesystem::path& prefab_dir);

// ---- the scene catalogue (content/scenes/catalogue.json):
//   [ { "index": 0, "name": "MainMenu", "file": "main_menu.json" }, ... ]
// file is relative to the catalogue's folder. Indexes and names are unique.
struct CatalogueEntry {
  int index = -1;
  std::string name;
  std::filesystem::path file;  // as resolved: catalogue folder / file
};

struct SceneCatalogue {
  std::vector<CatalogueEntry> entries;
  std::vector<SceneProblem> problems;

  const CatalogueEntry* find(int index) const;
  const CatalogueEntry* find(std::string_view name) const;
};

SceneCatalogue read_catalogue(const std::filesystem::path& catalogue_file);

// Reads a whole file; false with a message when it cannot be read.
bool read_text_file(const std::filesystem::path& file, std::string& text, std::string& error);

}  // namespace hb
