// Checking all scene content: catalogue, scenes, prefabs. May touch: content files (reads only),
// the Registry, and a scratch World with an in-memory store.
#include "platform/scene/scene_check.h"

#include <algorithm>
#include <set>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_loader.h"
#include "platform/core/world.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

class Checker {
 public:
  Checker(const fs::path& content_dir, const std::function<void(World&)>& prepare)
      : content_dir_(content_dir), world_(prefs_) {
    if (prepare) prepare(world_);
  }

  SceneCheckReport run() {
    const fs::path scenes = content_dir_ / "scenes";
    const fs::path catalogue_file = scenes / "catalogue.json";
    const SceneCatalogue catalogue = read_catalogue(catalogue_file);
    add(catalogue.problems);
    std::set<fs::path> done{fs::weakly_canonical(catalogue_file)};
    for (const CatalogueEntry& entry : catalogue.entries) {
      done.insert(fs::weakly_canonical(entry.file));
      std::error_code ec;
      if (!fs::is_regular_file(entry.file, ec)) {
        report_.missing.push_back("scene " + std::to_string(entry.index) + " \"" + entry.name + "\": " +
                                  entry.file.string() + " is not written yet");
        continue;
      }
      check_scene(entry.file, &entry);
    }
    for (const fs::path& file : json_files(scenes)) {
      if (done.insert(fs::weakly_canonical(file)).second) check_scene(file, nullptr);
    }
    const fs::path prefabs = content_dir_ / "prefabs";
    for (const fs::path& file : json_files(prefabs)) check_prefab(prefabs, file);
    return std::move(report_);
  }

 private:
  static std::vector<fs::path> json_files(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // the same report on every machine
    return files;
  }

  void check_scene(const fs::path& file, const CatalogueEntry* entry) {
    report_.checked.push_back(file);
    SceneDescription description = parse_scene_file(file, content_dir_ / "prefabs");
    if (entry && description.ok() && description.name != entry->name) {
      SceneProblem p{file.string(), 0, 0, "", "",
                     "the file holds scene \"" + description.name + "\", but the catalogue lists it as \"" +
                         entry->name + "\""};
      if (!description.files.empty()) {
        const SourceFile& source = *description.files.front();
        const SourceFile::Position at = source.locate(&source.doc().at("scene"));
        p.line = at.line;
        p.column = at.column;
        p.json_path = at.json_path;
      }
      add({std::move(p)});
    }
    verify(std::move(description), file);
  }

  void check_prefab(const fs::path& prefab_dir, const fs::path& file) {
    report_.checked.push_back(file);
    fs::path name = fs::relative(file, prefab_dir);
    name.replace_extension();
    verify(parse_prefab(name.generic_string(), prefab_dir), {});
  }

  // What parsed well is still built, so that one run lists the wrong values and paths too,
  // not only the unknown names.
  void verify(SceneDescription description, const fs::path& file) {
    add(description.problems);  // a parse fault of a prefab is the prefab's, whoever uses it
    description.problems.clear();
    add(instantiate_scene(world_, description, SceneLoadOptions{.verify_only = true}).problems, file);
  }

  // A build problem inside a prefab names the scene it showed in, since it may show in that
  // scene only (a '/' path); a fault shows once, however many scenes meet it.
  void add(const std::vector<SceneProblem>& problems, const fs::path& checked = {}) {
    for (const SceneProblem& p : problems) {
      std::string text = p.text();
      if (!checked.empty() && p.file != checked.string()) text += " (while building " + checked.string() + ")";
      if (seen_.insert(text).second) report_.problems.push_back(std::move(text));
    }
  }

  fs::path content_dir_;
  MemoryPrefs prefs_;
  World world_;
  SceneCheckReport report_;
  std::set<std::string> seen_;
};

}  // namespace

SceneCheckReport check_scene_content(const fs::path& content_dir, const std::function<void(World&)>& prepare) {
  return Checker(content_dir, prepare).run();
}

std::vector<std::string> check_scenes(const fs::path& content_dir) { return check_scene_content(content_dir).problems; }

}  // namespace hb
