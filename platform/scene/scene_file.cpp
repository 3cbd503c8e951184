// Reading scene, prefab and catalogue files into descriptions; see scene_file.h for the format.
// Runs on any thread: touches files and reads the Registry, never the World.
#include "platform/scene/scene_file.h"
#include "platform/core/json_word.h"

#include "platform/core/json_text_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace hb {
namespace {

// ---------------------------------------------------------------- text positions

// Walks the text in step with the parsed document to learn where each value starts. Used only
// once a problem needs a line, so it may be slow-ish and trusts that the text already parsed.
class PositionScanner {
 public:
  // Both references must outlive the scanner. The index is keyed by the addresses of nodes inside
  // the parsed document, so the entries hold only while that document stays where it is and is not
  // altered.
  PositionScanner(const std::string& text,
                  std::unordered_map<const Json*, std::pair<std::size_t, std::string>>& index)
      : text_(text), index_(index) {}

  // Leading blanks and comments are skipped first, so the root value is recorded at its own first
  // byte. The root gets an empty path, which is why a message about the whole document ends
  // without an "[at ...]" part.
  void scan(const Json& doc) {
    skip_space();
    value(&doc, "");
  }

 private:
  // Comments count as space here because load_text parses with comments ignored: the document
  // holds no trace of them, but the text does, and the two must stay in step.
  void skip_space() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
        const auto end = text_.find("*/", pos_ + 2);
        pos_ = end == std::string::npos ? text_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  // Returns the decoded string, not the raw bytes, so that a key written with escapes still
  // matches the key in the parsed document. A backslash steps over two bytes, which keeps an
  // escaped quote from ending the token.
  std::string string_token() {
    const std::size_t start = pos_;
    ++pos_;  // opening quote
    while (pos_ < text_.size() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
    // On an unterminated string this can leave pos_ past the end of the text, so the other steps
    // compare with the size before they read a byte.
    ++pos_;
    try {
      return Json::parse(text_.substr(start, pos_ - start)).get<std::string>();
    } catch (const Json::exception&) {
      return {};
    }
  }

  // A null node means the text has a value that the document does not show at this place. It is
  // still walked, without being recorded, so that pos_ lands on the next value.
  void value(const Json* node, const std::string& path) {
    if (pos_ >= text_.size()) return;
    // Recorded before descending, so an object or list is located at its opening bracket. emplace
    // keeps the first position if a node is met again.
    if (node) index_.emplace(node, std::make_pair(pos_, path));
    const char c = text_[pos_];
    if (c == '{') {
      object(node, path);
    } else if (c == '[') {
      array(node, path);
    } else if (c == '"') {
      string_token();
    } else {
      // At least one byte, so that a text out of step with its document cannot hold the scan.
      ++pos_;
      while (pos_ < text_.size() && std::string_view(",]} \t\r\n/").find(text_[pos_]) == std::string_view::npos) ++pos_;
    }
  }

  // Walks key and value pairs up to the closing brace. Commas are simply stepped over, since the
  // syntax was already checked by the parse. In {"objects": [{"name": "Door"}]} the string "Door"
  // ends up with the path objects[0].name.
  void object(const Json* node, const std::string& path) {
    ++pos_;
    for (;;) {
      skip_space();
      if (pos_ >= text_.size() || text_[pos_] == '}') break;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      const std::string key = string_token();
      skip_space();
      if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
      skip_space();
      // Stays null when the key is not found in the document; value() then only moves past the
      // text.
      const Json* child = nullptr;
      if (node && node->is_object()) {
        auto it = node->find(key);
        if (it != node->end()) child = &*it;
      }
      value(child, path + key_suffix(key, path.empty()));
    }
    ++pos_;
  }

  // The counter i advances once per value and never on a comma or comment, so it matches the
  // element's index in the parsed list.
  void array(const Json* node, const std::string& path) {
    ++pos_;
    std::size_t i = 0;
    for (;;) {
      skip_space();
      if (pos_ >= text_.size() || text_[pos_] == ']') break;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      const Json* child = node && node->is_array() && i < node->size() ? &(*node)[i] : nullptr;
      value(child, path + "[" + std::to_string(i) + "]");
      ++i;
    }
    ++pos_;
  }

  // Plain keys are joined with a dot, others are bracketed and quoted so that the path stays
  // readable. Below objects[0].overrides, the key Frame/Door gives
  // objects[0].overrides["Frame/Door"], while the key name at the top gives just name.
  static std::string key_suffix(const std::string& key, bool first) {
    const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char ch) {
      return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
    });
    if (plain) return first ? key : "." + key;
    return "[" + Json(key).dump() + "]";
  }

  const std::string& text_;
  std::unordered_map<const Json*, std::pair<std::size_t, std::string>>& index_;
  std::size_t pos_ = 0;
};

std::pair<int, int> line_column(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  int line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return {line, static_cast<int>(offset - line_start) + 1};
}

// ---------------------------------------------------------------- small readers

const char* kind_of(const Json& j) { return json_type_word(j); }

// A root has no parent path, so its path is its bare name, with no leading slash. find_target
// splits override paths on the same separator.
std::string join_path(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

std::string list_names(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Numbers are stored as they are checked, so when this returns false out may already hold the
// leading ones. Callers must note a problem and not rely on out.
bool read_vec3(const Json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    const double v = j[i].get<double>();
    if (!std::isfinite(v)) return false;
    out[static_cast<glm::length_t>(i)] = static_cast<float>(v);
  }
  return true;
}

// These names decide what parse_object and parse_instance hand to read_property, whose last branch
// treats any key it does not know as a vector and falls back to scale. A new name here needs its
// own branch there, and the key lists in the "unknown key" messages are separate text.
const std::set<std::string, std::less<>> kObjectProperties = {
    "name", "tag", "layer", "active", "survives_load", "position", "rotation", "scale"};
// survives_load is left out: only roots survive, so it is written where an instance is placed,
// never on an object inside one.
const std::set<std::string, std::less<>> kOverrideProperties = {
    "name", "tag", "layer", "active", "position", "rotation", "scale"};

// ---------------------------------------------------------------- the parser

class Parser {
 public:
  // Results and problems go straight into out, which must outlive the parser.
  Parser(SceneDescription& out, std::filesystem::path prefab_dir)
      : out_(out), prefab_dir_(std::move(prefab_dir)) {}

  // Faults are noted and reading goes on wherever there is still something to walk, so one run
  // lists as many as possible. It returns early only when the document is no object or has no list
  // of objects.
  void scene(const SourceFile& file) {
    const Json& doc = file.doc();
    if (!doc.is_object()) {
      problem(&file, &doc, "", std::string("a scene file holds {\"scene\": NAME, \"objects\": [...]}, found ") +
                                   kind_of(doc));
      return;
    }
    for (const auto& [key, value] : doc.items()) {
      if (key != "scene" && key != "objects") {
        problem(&file, &value, "", "unknown key \"" + key + "\" in a scene file (keys: scene, objects)");
      }
    }
    auto name = doc.find("scene");
    if (name == doc.end() || !name->is_string() || name->get<std::string>().empty()) {
      // A missing key is reported at the enclosing object, a wrong value at the value itself,
      // since only the latter has a position of its own.
      problem(&file, name == doc.end() ? &doc : &*name, "", "a scene file needs \"scene\": its name");
    } else {
      out_.name = name->get<std::string>();
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
      problem(&file, objects == doc.end() ? &doc : &*objects, "", "a scene file needs \"objects\": a list");
      return;
    }
    // An entry that cannot be read is left out and its siblings are still parsed. Depth -1 marks
    // everything below as written in a scene file, not in a prefab.
    for (const Json& entry : *objects) {
      ObjectDesc root;
      if (parse_object(entry, &file, -1, "", root)) out_.roots.push_back(std::move(root));
    }
    // Runs last because instances are expanded by now: overrides may have renamed objects or added
    // children, and the names must be unique in the finished tree.
    check_tree(out_.roots, "", true);
  }

  // Passes no source file and no node, as nothing refers to this prefab. prefab_template then
  // reports a missing file under the prefab's own path instead of at a referring line.
  void prefab_alone(std::string_view name) {
    out_.is_prefab = true;
    out_.name = std::string(name);
    const ObjectDesc* root = prefab_template(std::string(name), nullptr, nullptr, "");
    if (!root) return;
    // A copy, because the template belongs to the parser and goes away with it. The JSON nodes the
    // copy points to stay alive through out_.files.
    out_.roots.push_back(*root);
    check_tree(out_.roots, "", true);
  }

  // Reads and parses one file; nullptr (with the problem noted) when that fails.
  const SourceFile* load(const std::filesystem::path& path, const std::string& label) {
    std::string text;
    std::string error;
    if (!read_text_file(path, text, error)) {
      out_.problems.push_back(SceneProblem{label, 0, 0, "", "", error});
      return nullptr;
    }
    return load_text(label, std::move(text));
  }

  const SourceFile* load_text(const std::string& label, std::string text) {
    // Before parsing: everything that walks the document (positions, objects, checks) recurses.
    const std::vector<JsonTextProblem> bad = check_json_text_all(text);
    for (const JsonTextProblem& p : bad) {
      out_.problems.push_back(SceneProblem{label, p.line, p.column, p.dotted_path(), "", p.message});
    }
    // One finding is enough to stop before the parse, but the loop above has already reported them
    // all.
    if (!bad.empty()) return nullptr;
    Json doc;
    try {
      // The arguments mean no callback, faults thrown as exceptions, and comments skipped.
      doc = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
      // The library counts bytes from 1 while line_column wants an offset from 0, so byte 5
      // becomes offset 4. A byte of 0 stays 0 instead of wrapping round.
      const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
      const auto [line, column] = line_column(text, offset);
      std::string what = e.what();
      // Drops the library's own prefix with its error id and position, since the problem already
      // carries a line and column. If the phrase is absent the whole text is kept.
      const auto syntax = what.find("syntax error");
      if (syntax != std::string::npos) what = what.substr(syntax);
      out_.problems.push_back(SceneProblem{label, line, column, "", "", "malformed JSON: " + what});
      return nullptr;
    } catch (const Json::exception& e) {
      out_.problems.push_back(SceneProblem{label, 0, 0, "", "", std::string("unreadable JSON: ") + e.what()});
      return nullptr;
    }
    // The document is moved into its final home before anyone takes a node's address. Descriptions
    // hold raw SourceFile and Json pointers into it, and the shared pointer in out_.files is what
    // keeps those valid after the parser is gone.
    auto file = std::make_shared<const SourceFile>(label, std::move(text), std::move(doc));
    out_.files.push_back(file);
    return file.get();
  }

 private:
  // ---- problems

  void problem(const SourceFile* file, const Json* node, const std::string& object_path, std::string message) {
    // Only records; the caller decides whether to go on. Without a file the problem has neither a
    // label nor a position, and a null node gives the label alone.
    SceneProblem p;
    p.object_path = object_path;
    p.message = std::move(message);
    if (file) {
      p.file = file->label();
      const SourceFile::Position at = file->locate(node);
      p.line = at.line;
      p.column = at.column;
      p.json_path = at.json_path;
    }
    out_.problems.push_back(std::move(p));
  }

  // ---- objects

  // depth: how deep this object sits below the root of the file's scope; -1 in a scene file.
  bool parse_object(const Json& j, const SourceFile* file, int depth, const std::string& parent_path,
                    ObjectDesc& out) {
    if (!j.is_object()) {
      problem(file, &j, parent_path, std::string("an object entry must be {...}, found ") + kind_of(j));
      return false;
    }
    // Tested before the name, because an instance may leave its name out and take that of the
    // prefab's root.
    if (j.contains("prefab")) return parse_instance(j, file, depth, parent_path, out);

    auto name = j.find("name");
    if (name == j.end()) {
      problem(file, &j, parent_path, "an object needs a \"name\"");
      return false;
    }
    // The name is settled before the other keys are looked at, since the path in their messages,
    // and in those of all children, is built from it.
    if (!valid_name(*name, file, parent_path)) return false;
    out.name = name->get<std::string>();
    // Kept so that check_tree can later point at the entry that made this object.
    out.file = file;
    out.node = &j;
    const std::string path = join_path(parent_path, out.name);

    for (const auto& [key, value] : j.items()) {
      if (kObjectProperties.contains(key)) {
        read_property(key, value, out, file, path);
      } else if (key == "components") {
        add_components(value, file, depth, path, out);
      } else if (key == "children") {
        add_children(value, file, depth, path, out);
      } else if (key == "overrides") {
        problem(file, &value, path, "\"overrides\" belongs to a prefab instance, and this object names no \"prefab\"");
      } else {
        problem(file, &value, path,
                "unknown key \"" + key +
                    "\" in an object (keys: name, tag, layer, active, survives_load, position, rotation, scale, "
                    "components, children, prefab, overrides)");
      }
    }
    // True even if some keys were refused: the object exists and stays in the tree, while the
    // faults stand in the problems list.
    return true;
  }

  bool valid_name(const Json& name, const SourceFile* file, const std::string& parent_path) {
    if (!name.is_string() || name.get<std::string>().empty()) {
      problem(file, &name, parent_path, std::string("an object name must be a non-empty string, found ") + name.dump());
      return false;
    }
    // A slash in a name would make a path ambiguous: join_path puts one between names and
    // find_target splits on it.
    if (name.get<std::string>().find('/') != std::string::npos) {
      problem(file, &name, parent_path, "object name \"" + name.get<std::string>() + "\" holds '/', which separates paths");
      return false;
    }
    return true;
  }

  // A wrong value leaves the property as it was. For an instance or an override that is the value
  // from the prefab, for a fresh object the default. The key must come from one of the property
  // sets, as unknown keys are not caught here.
  void read_property(const std::string& key, const Json& v, ObjectDesc& o, const SourceFile* file,
                     const std::string& path) {
    auto wrong = [&](const char* expected) {
      problem(file, &v, path, "\"" + key + "\" must be " + expected + ", found " + kind_of(v) + " " + v.dump());
    };
    if (key == "name") {
      if (valid_name(v, file, path)) o.name = v.get<std::string>();
    } else if (key == "tag") {
      if (v.is_string()) o.tag = v.get<std::string>();
      else wrong("a string");
    } else if (key == "layer") {
      // The type test comes first, so 3.0 is refused although it is whole. The range is checked in
      // 64 bits before narrowing, so a huge number cannot wrap into 0..31.
      if (v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 31) {
        o.layer = v.get<int>();
      } else {
        wrong("an integer 0..31");
      }
    } else if (key == "active" || key == "survives_load") {
      if (!v.is_boolean()) {
        wrong("true or false");
      } else {
        (key == "active" ? o.active : o.survives_load) = v.get<bool>();
      }
    } else {
      glm::vec3& target = key == "position" ? o.position : key == "rotation" ? o.rotation : o.scale;
      if (!read_vec3(v, target)) wrong("[x, y, z] (three finite numbers)");
    }
  }

  // Appends to what is there, so components written on an instance or in an override follow those
  // of the prefab. A faulty entry is dropped without affecting the rest of the list.
  void add_components(const Json& list, const SourceFile* file, int depth, const std::string& path, ObjectDesc& o) {
    if (!list.is_array()) {
      problem(file, &list, path, std::string("\"components\" must be a list, found ") + kind_of(list));
      return;
    }
    for (const Json& entry : list) {
      ComponentDesc c;
      if (parse_component(entry, file, depth, path, c)) o.components.push_back(std::move(c));
    }
  }

  void add_children(const Json& list, const SourceFile* file, int depth, const std::string& path, ObjectDesc& o) {
    if (!list.is_array()) {
      problem(file, &list, path, std::string("\"children\" must be a list, found ") + kind_of(list));
      return;
    }
    for (const Json& entry : list) {
      ObjectDesc child;
      // Depth grows by one per level inside a prefab (root 0, child 1, grandchild 2), but -1 is
      // passed on unchanged, so nothing in a scene file ever looks like part of a prefab.
      if (parse_object(entry, file, depth < 0 ? -1 : depth + 1, path, child)) o.children.push_back(std::move(child));
    }
  }

  // ---- components

  bool parse_component(const Json& j, const SourceFile* file, int depth, const std::string& path, ComponentDesc& out) {
    if (!j.is_object()) {
      problem(file, &j, path, std::string("a component entry must be {\"type\": ..., \"fields\": {...}}, found ") +
                                  kind_of(j));
      return false;
    }
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
      problem(file, type == j.end() ? &j : &*type, path, "a component needs \"type\": a registered type name");
      return false;
    }
    // The type must be known before any field is read, because set_field looks names up in it.
    // Without a type the whole component is dropped.
    out.type = Registry::instance().find(type->get<std::string>());
    if (!out.type) {
      problem(file, &*type, path, "unknown component type \"" + type->get<std::string>() + "\"");
      return false;
    }
    out.file = file;
    out.node = &j;
    for (const auto& [key, value] : j.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (value.is_boolean()) out.enabled = value.get<bool>();
        else problem(file, &value, path, "\"enabled\" must be true or false, found " + value.dump());
      } else if (key == "fields") {
        if (!value.is_object()) {
          problem(file, &value, path, std::string("\"fields\" must be {name: value, ...}, found ") + kind_of(value));
          continue;
        }
        for (const auto& [field_name, field_value] : value.items()) {
          set_field(out, field_name, field_value, file, depth, path);
        }
      } else {
        problem(file, &value, path, "unknown key \"" + key + "\" in a component (keys: type, enabled, fields)");
      }
    }
    return true;
  }

  // Adds a field or replaces it, so a component holds at most one value per field. Fields are
  // compared by their registry entry, not by name. Both plain components and overrides come
  // through here.
  void set_field(ComponentDesc& c, const std::string& name, const Json& value, const SourceFile* file, int depth,
                 const std::string& path) {
    const FieldInfo* field = c.type->field(name);
    if (!field) {
      std::vector<std::string> known;
      for (const auto& f : c.type->fields) known.push_back(f.name);
      problem(file, &value, path,
              "component type \"" + c.type->name + "\" has no field \"" + name + "\" (its fields: " +
                  list_names(known) + ")");
      return;
    }
    // Points at the JSON value instead of copying it. Depth and file travel with the value, so
    // they describe where it was written: when a scene overrides a prefab's field, the replacement
    // carries -1 and the scene file.
    const FieldValue v{field, &value, depth, file};
    for (FieldValue& existing : c.fields) {
      if (existing.field == field) {
        existing = v;  // an override replaces what the prefab wrote
        return;
      }
    }
    c.fields.push_back(v);
  }

  // ---- prefab instances

  struct OverrideTarget {
    std::vector<std::size_t> indexes;  // child indexes from the instance root; stable while lists grow
    const Json* body;
    // Starts at the instance's depth and grows by one per path step, or stays -1 in a scene file.
    // An instance at depth 1 with the override path Frame/Door gives 3.
    int depth;
    std::string path;
  };

  // Builds the instance in layers: a copy of the expanded prefab, then the overrides, then the
  // keys on the instance itself. Later layers win, so a layer of 5 on the instance beats a layer
  // of 3 in an override of the root.
  bool parse_instance(const Json& j, const SourceFile* file, int depth, const std::string& parent_path,
                      ObjectDesc& out) {
    const Json& prefab = j.at("prefab");
    if (!prefab.is_string()) {
      problem(file, &prefab, parent_path, std::string("\"prefab\" must be a prefab name, found ") + kind_of(prefab));
      return false;
    }
    const std::string prefab_name = prefab.get<std::string>();
    auto written_name = j.find("name");
    const bool named = written_name != j.end() && written_name->is_string();
    // Used for faults met while the prefab is being fetched, when its root's name is not known
    // yet; an unnamed instance goes by the prefab name until then.
    const std::string intended = join_path(parent_path, named ? written_name->get<std::string>() : prefab_name);
    const ObjectDesc* tmpl = prefab_template(prefab_name, file, &prefab, intended);
    if (!tmpl) return false;
    // A full copy, so that changes to this instance do not reach the cached template or other
    // instances. The assignment replaces everything in out, so prefab, file and node must be set
    // after it. Objects further down keep pointing into the prefab's file.
    out = *tmpl;
    out.prefab = prefab_name;
    out.file = file;
    out.node = &j;
    const std::string path = join_path(parent_path, named ? written_name->get<std::string>() : out.name);

    // Must come before the loop below: override paths and component counts refer to the prefab as
    // written, and children or components added by the instance could make a match ambiguous.
    if (auto overrides = j.find("overrides"); overrides != j.end()) {
      apply_overrides(*overrides, out, file, depth, path);
    }
    for (const auto& [key, value] : j.items()) {
      if (kObjectProperties.contains(key)) {
        read_property(key, value, out, file, path);
      } else if (key == "components") {
        add_components(value, file, depth, path, out);
      } else if (key == "children") {
        add_children(value, file, depth, path, out);
      } else if (key != "prefab" && key != "overrides") {
        problem(file, &value, path,
                "unknown key \"" + key +
                    "\" in a prefab instance (keys: prefab, overrides, name, tag, layer, active, survives_load, "
                    "position, rotation, scale, components, children)");
      }
    }
    return true;
  }

  void apply_overrides(const Json& overrides, ObjectDesc& root, const SourceFile* file, int depth,
                       const std::string& path) {
    if (!overrides.is_object()) {
      problem(file, &overrides, path,
              std::string("\"overrides\" must be {\"path in the prefab\": {...}}, found ") + kind_of(overrides));
      return;
    }
    // All paths are resolved before anything changes. If one override renames Frame to Gate,
    // another for Frame/Door still finds its object.
    std::vector<OverrideTarget> targets;
    for (const auto& [key, body] : overrides.items()) {
      // An empty key means the root of the instance itself.
      OverrideTarget t{{}, &body, depth, key.empty() ? path : join_path(path, key)};
      if (find_target(root, key, t, file, path)) targets.push_back(std::move(t));
    }
    // Changes first, additions after: an added child must not shift what another path found.
    for (const OverrideTarget& t : targets) modify(at(root, t.indexes), t, file);
    // at() is called afresh for each target, since appending children can move objects in memory
    // and leave an earlier reference dangling.
    for (const OverrideTarget& t : targets) add(at(root, t.indexes), t, file);
  }

  // Follows the key name by name and stores child indexes. For Frame/Door the first round takes
  // Frame and sets start to 6, the second takes Door and stops. A trailing slash yields an empty
  // last name, which matches no object and is refused.
  bool find_target(const ObjectDesc& root, const std::string& key, OverrideTarget& t, const SourceFile* file,
                   const std::string& path) {
    const Json* body = t.body;
    if (!body->is_object()) {
      problem(file, body, path, "the override of \"" + key + "\" must be {...}, found " + kind_of(*body));
      return false;
    }
    const ObjectDesc* current = &root;
    std::size_t start = 0;
    while (!key.empty() && start <= key.size()) {
      const std::size_t slash = key.find('/', start);
      const std::string part = key.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      std::size_t found = current->children.size();
      int matches = 0;
      for (std::size_t i = 0; i < current->children.size(); ++i) {
        if (current->children[i].name == part) {
          // Counts every match but keeps the first index. Going on after the first is what reveals
          // two siblings of the same name, which the path could not tell apart.
          if (matches++ == 0) found = i;
        }
      }
      if (matches != 1) {
        problem(file, body, path,
                "override path \"" + key + "\": " +
                    (matches == 0 ? "no object \"" + part + "\" under \"" + current->name + "\""
                                  : std::to_string(matches) + " objects named \"" + part + "\" under \"" +
                                        current->name + "\"") +
                    " in prefab \"" + root.prefab + "\"");
        return false;
      }
      t.indexes.push_back(found);
      current = &current->children[found];
      if (t.depth >= 0) ++t.depth;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return true;
  }

  static ObjectDesc& at(ObjectDesc& root, const std::vector<std::size_t>& indexes) {
    ObjectDesc* o = &root;
    for (std::size_t i : indexes) o = &o->children[i];
    return *o;
  }

  // Property names are tried first, and any other key is taken as a component type. "components"
  // and "children" are skipped, not refused, because add() handles them in the second pass.
  void modify(ObjectDesc& target, const OverrideTarget& t, const SourceFile* file) {
    for (const auto& [key, value] : t.body->items()) {
      if (kOverrideProperties.contains(key)) {
        read_property(key, value, target, file, t.path);
        continue;
      }
      if (key == "components" || key == "children") continue;
      const TypeInfo* type = Registry::instance().find(key);
      if (!type) {
        problem(file, &value, t.path,
                "unknown component type or property \"" + key +
                    "\" in an override (properties: name, tag, layer, active, position, rotation, scale, "
                    "components, children)");
        continue;
      }
      override_component(target, *type, value, t, file);
    }
  }

  // Changes a component only if the object has exactly one of that type; with none or several the
  // override is refused. The pointer to the match stays good because nothing is added to the list
  // meanwhile.
  void override_component(ObjectDesc& target, const TypeInfo& type, const Json& body, const OverrideTarget& t,
                          const SourceFile* file) {
    ComponentDesc* match = nullptr;
    int count = 0;
    for (ComponentDesc& c : target.components) {
      if (c.type == &type && count++ == 0) match = &c;
    }
    if (count != 1) {
      problem(file, &body, t.path,
              count == 0 ? "object has no " + type.name + " to override (add one under \"components\")"
                         : "object has " + std::to_string(count) + " " + type.name +
                               " components; an override cannot tell which");
      return;
    }
    if (!body.is_object()) {
      problem(file, &body, t.path,
              "the override of " + type.name + " must be {field: value, ...}, found " + kind_of(body));
      return;
    }
    for (const auto& [name, value] : body.items()) {
      // Here "enabled" sits beside the field names, unlike in a component entry, where fields have
      // their own object. It is therefore read as the component's switch before any field is
      // looked up.
      if (name == "enabled") {
        if (value.is_boolean()) match->enabled = value.get<bool>();
        else problem(file, &value, t.path, "\"enabled\" must be true or false, found " + value.dump());
      } else {
        set_field(*match, name, value, file, t.depth, t.path);
      }
    }
  }

  void add(ObjectDesc& target, const OverrideTarget& t, const SourceFile* file) {
    if (auto it = t.body->find("components"); it != t.body->end()) add_components(*it, file, t.depth, t.path, target);
    if (auto it = t.body->find("children"); it != t.body->end()) add_children(*it, file, t.depth, t.path, target);
  }

  // ---- prefab files

  bool valid_prefab_name(const std::string& name) {
    // The name is appended to the prefab folder to form a file path, so it must be relative and
    // use forward slashes. Each part between slashes is checked: "doors//hinged" fails on its
    // empty middle part, "../door" on its first.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
      const std::size_t slash = name.find('/', start);
      const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (part.empty() || part == "." || part == "..") return false;
      if (slash == std::string::npos) return true;
      start = slash + 1;
    }
  }

  // The fully expanded root of a prefab, read once per parse; nullptr when it cannot be had.
  const ObjectDesc* prefab_template(const std::string& name, const SourceFile* from, const Json* node,
                                    const std::string& object_path) {
    if (!valid_prefab_name(name)) {
      problem(from, node, object_path, "prefab name \"" + name + "\" must be a relative name like \"doors/hinged\"");
      return nullptr;
    }
    // Must come before the cache lookup. A prefab still being parsed already has an empty slot
    // there, so a cycle would return null without a message. If a uses b and b uses a, the text
    // reads a -> b -> a.
    if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
      std::string cycle;
      for (auto it = std::find(stack_.begin(), stack_.end(), name); it != stack_.end(); ++it) cycle += *it + " -> ";
      problem(from, node, object_path, "prefab cycle: " + cycle + name);
      return nullptr;
    }
    // A null entry means an earlier attempt failed and was reported then, so further uses of the
    // same prefab fail without repeating the fault.
    if (auto cached = templates_.find(name); cached != templates_.end()) return cached->second.get();

    // The slot is made before anything can fail, which is how a failure is remembered. The
    // reference stays valid while nested prefabs add entries, because a std::map does not move its
    // elements.
    std::unique_ptr<ObjectDesc>& slot = templates_[name];
    const std::filesystem::path file_path = prefab_dir_ / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_path, ec)) {
      if (from) problem(from, node, object_path, "missing prefab \"" + name + "\" (no file " + file_path.string() + ")");
      else out_.problems.push_back(SceneProblem{file_path.string(), 0, 0, "", "", "missing prefab \"" + name + "\""});
      return nullptr;
    }
    const SourceFile* file = load(file_path, file_path.string());
    if (!file) return nullptr;
    const Json& doc = file->doc();
    if (!doc.is_object() || !doc.contains("root") || doc.size() != 1) {
      problem(file, &doc, "", "a prefab file holds {\"root\": OBJECT} and nothing else");
      return nullptr;
    }
    // The name is on the stack only while its own root is parsed. Using one prefab many times side
    // by side is therefore no cycle.
    stack_.push_back(name);
    auto root = std::make_unique<ObjectDesc>();
    // Depth 0 and an empty parent path make the prefab a scope of its own: problems inside it name
    // objects from the prefab's root, not from the place that uses it.
    const bool built = parse_object(doc.at("root"), file, 0, "", *root);
    // Popped before the result is tested, so a failed prefab does not linger and turn up as a
    // false cycle.
    stack_.pop_back();
    if (!built) return nullptr;
    slot = std::move(root);
    return slot.get();
  }

  // ---- whole-tree rules

  void check_tree(const std::vector<ObjectDesc>& siblings, const std::string& parent_path, bool roots) {
    std::map<std::string, const ObjectDesc*, std::less<>> seen;
    for (const ObjectDesc& o : siblings) {
      const std::string path = join_path(parent_path, o.name);
      // The first object of a name stays in the map, so with three of the same name the second and
      // the third are both reported against the first.
      auto [it, fresh] = seen.emplace(o.name, &o);
      if (!fresh) {
        const SourceFile::Position first = it->second->file ? it->second->file->locate(it->second->node)
                                                            : SourceFile::Position{};
        problem(o.file, o.node, path,
                "two objects named \"" + o.name + "\" under " +
                    (parent_path.empty() ? std::string("the scene's roots") : "\"" + parent_path + "\"") +
                    " (the other at " + (it->second->file ? it->second->file->label() : std::string("?")) + ":" +
                    std::to_string(first.line) + "); sibling names must be unique so that paths name one object");
      }
      if (o.survives_load && !roots) {
        problem(o.file, o.node, path, "\"survives_load\" is for root objects only");
      }
      // Siblings are compared only with each other, so the same name may appear under different
      // parents. A child list is never a root list, whatever the caller passed.
      check_tree(o.children, path, false);
    }
  }

  SceneDescription& out_;
  std::filesystem::path prefab_dir_;
  // Expanded prefab roots by name; null while one is being parsed and after it has failed.
  // Pointers from prefab_template refer to these and end with the parser.
  std::map<std::string, std::unique_ptr<ObjectDesc>> templates_;
  // Prefabs being parsed right now, outermost first.
  std::vector<std::string> stack_;
};

// Counts the list plus everything below it: two roots, one of them with three childless children,
// give 2 + 3 = 5.
std::size_t count_objects(const std::vector<ObjectDesc>& objects) {
  std::size_t n = objects.size();
  for (const auto& o : objects) n += count_objects(o.children);
  return n;
}

}  // namespace

// ---------------------------------------------------------------- SourceFile

SourceFile::SourceFile(std::string label, std::string text, Json doc)
    : label_(std::move(label)), text_(std::move(text)), doc_(std::move(doc)) {}

void SourceFile::build_index() const {
  PositionScanner(text_, index_).scan(doc_);
}

// The first call with a node scans the whole text, so a file without problems never pays for it. A
// null node, or one from another document, gives a default Position.
SourceFile::Position SourceFile::locate(const Json* node) const {
  if (!node) return {};
  // Descriptions can be read from several threads, so only one of them builds the index and the
  // others wait for it. Afterwards it is only read.
  std::call_once(indexed_, [this] { build_index(); });
  auto it = index_.find(node);
  if (it == index_.end()) return {};
  const auto [line, column] = line_column(text_, it->second.first);
  return Position{line, column, it->second.second};
}

// ---------------------------------------------------------------- problems

std::string SceneProblem::text() const {
  // Parts that are unknown are left out. With all present the form is FILE:4:7: object
  // "Room/Door": MESSAGE [at objects[0].name]. The scene checker drops repeats by comparing this
  // text, so two problems count as one only if it is identical.
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": ";
  if (!object_path.empty()) out += "object \"" + object_path + "\": ";
  out += message;
  if (!json_path.empty()) out += " [at " + json_path + "]";
  return out;
}

// Prefab objects are included, since the roots hold instances already expanded.
std::size_t SceneDescription::object_count() const { return count_objects(roots); }

// ---------------------------------------------------------------- entry points

bool read_text_file(const std::filesystem::path& file, std::string& text, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such file: " + file.string();
    return false;
  }
  // Binary mode keeps the bytes as they are on disk, without newline translation, so offsets into
  // the text match the file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // Tests only for a real read error. An empty file makes the copy above flag buffer, not in, and
  // so gives an empty text and true; refusing it is left to the parsing.
  if (in.bad()) {
    error = "cannot read " + file.string();
    return false;
  }
  text = std::move(buffer).str();
  return true;
}

// Never throws for bad JSON: if loading fails the description comes back with no roots and the
// reasons in its problems.
SceneDescription parse_scene_file(const std::filesystem::path& file, const std::filesystem::path& prefab_dir) {
  SceneDescription out;
  Parser parser(out, prefab_dir);
  if (const SourceFile* source = parser.load(file, file.string())) parser.scene(*source);
  return out;
}

// The label stands where the file path would in messages; prefabs are still read from disk.
SceneDescription parse_scene_text(std::string label, std::string text, const std::filesystem::path& prefab_dir) {
  SceneDescription out;
  Parser parser(out, prefab_dir);
  if (const SourceFile* source = parser.load_text(label, std::move(text))) parser.scene(*source);
  return out;
}

SceneDescription parse_prefab(std::string_view name, const std::filesystem::path& prefab_dir) {
  SceneDescription out;
  Parser parser(out, prefab_dir);
  parser.prefab_alone(name);
  return out;
}

// ---------------------------------------------------------------- the catalogue

const CatalogueEntry* SceneCatalogue::find(int index) const {
  // The first match is the only one, because read_catalogue refuses a second entry with the same
  // index or name. The pointer refers into entries and holds until that list changes.
  for (const auto& e : entries) {
    if (e.index == index) return &e;
  }
  return nullptr;
}

const CatalogueEntry* SceneCatalogue::find(std::string_view name) const {
  for (const auto& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

namespace {

// Build indexes above this are a typo, not a game's worth of scenes.
constexpr std::int64_t kMaxBuildIndex = 9999;

struct CatalogueFault {
  const Json* node;  // where the message points
  std::string message;
};

// The first thing wrong with one entry of {"index": N, "name": NAME, "file": FILE}, said
// precisely enough to mend it.
std::optional<CatalogueFault> catalogue_entry_fault(const Json& entry) {
  if (!entry.is_object()) {
    return CatalogueFault{&entry, std::string("expected {\"index\": N, \"name\": NAME, \"file\": FILE}, found ") + kind_of(entry)};
  }
  // Comes before the test for missing keys, so a misspelt "nme" is reported as an unknown key,
  // which shows the typo, and not as a missing "name".
  for (const auto& [key, value] : entry.items()) {
    if (key != "index" && key != "name" && key != "file") {
      return CatalogueFault{&value, "unknown key \"" + key + "\" (keys: index, name, file)"};
    }
  }
  // Needed before the lookups below: on a const document, operator[] with an absent key is
  // undefined behaviour.
  for (const char* key : {"index", "name", "file"}) {
    if (!entry.contains(key)) return CatalogueFault{&entry, std::string("no \"") + key + "\""};
  }
  const Json& index = entry["index"];
  // The upper bound also guarantees that read_catalogue can take the index as an int.
  if (!index.is_number_integer() || index.get<std::int64_t>() < 0 || index.get<std::int64_t>() > kMaxBuildIndex) {
    return CatalogueFault{&index, "\"index\" must be a whole number 0 to " + std::to_string(kMaxBuildIndex) +
                                      ", found " + index.dump()};
  }
  for (const char* key : {"name", "file"}) {
    const Json& text = entry[key];
    if (!text.is_string() || text.get<std::string>().empty()) {
      return CatalogueFault{&text, std::string("\"") + key + "\" must be a non-empty string, found " + text.dump()};
    }
  }
  return std::nullopt;
}

}  // namespace

SceneCatalogue read_catalogue(const std::filesystem::path& catalogue_file) {
  SceneCatalogue catalogue;
  // Only the loading half of the parser is used here. scratch must live to the end of the
  // function, because it owns the source file that file and every node point into.
  SceneDescription scratch;
  Parser parser(scratch, {});
  const SourceFile* file = parser.load(catalogue_file, catalogue_file.string());
  // Uses file, so it may be called only after the null check below.
  auto add_problem = [&](const Json* node, std::string message) {
    const SourceFile::Position at = file->locate(node);
    catalogue.problems.push_back(SceneProblem{file->label(), at.line, at.column, at.json_path, "", std::move(message)});
  };
  if (!file) {
    catalogue.problems = std::move(scratch.problems);
    return catalogue;
  }
  const Json& doc = file->doc();
  if (!doc.is_array()) {
    add_problem(&doc, "the catalogue is a list of {\"index\": N, \"name\": NAME, \"file\": FILE}");
    return catalogue;
  }
  for (const Json& entry : doc) {
    if (const std::optional<CatalogueFault> fault = catalogue_entry_fault(entry)) {
      add_problem(fault->node, "catalogue entry: " + fault->message);
      continue;
    }
    // The path is taken relative to the catalogue's own folder: "rooms/hall.json" listed in
    // scenes/catalogue.json means scenes/rooms/hall.json. Whether the file exists is not checked
    // here.
    CatalogueEntry e{entry["index"].get<int>(), entry["name"].get<std::string>(),
                     catalogue_file.parent_path() / entry["file"].get<std::string>()};
    // The first entry keeps the index and the later one is dropped, with the problem pointing at
    // the later one. Names are treated the same way.
    if (catalogue.find(e.index)) {
      add_problem(&entry, "build index " + std::to_string(e.index) + " is catalogued twice");
      continue;
    }
    if (catalogue.find(e.name)) {
      add_problem(&entry, "scene name \"" + e.name + "\" is catalogued twice");
      continue;
    }
    catalogue.entries.push_back(std::move(e));
  }
  return catalogue;
}

}  // namespace hb
