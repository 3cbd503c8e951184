// The scene manager service. May touch: the World on the main thread; on the worker thread
// only scene files and the Registry (through parse_scene_file).
#include "platform/scene/scene_manager.h"

#include <chrono>

#include "platform/core/log.h"
#include "platform/scene/scene_loader.h"
#include "hb_build_paths.h"

namespace hb {

// Turns a request for a scene, by index, name or file, into a parsed description that the world is
// asked to build. The synchronous path parses at once; the asynchronous one leaves the parse to a
// future, which late_update collects in a later frame. Both end in build, which instantiates the
// description and reports the outcome. A new request first cancels the asynchronous read still
// pending, so at most one is waiting. Refusals on either path are logged and kept in
// last_problems_, from which asynchronous handles get their copy.
std::filesystem::path default_content_dir() { return HB_CONTENT_DIR; }
namespace {

std::vector<std::string> texts(const std::vector<SceneProblem>& problems) {
  std::vector<std::string> out;
  out.reserve(problems.size());
  for (const auto& p : problems) out.push_back(p.text());
  return out;
}

// A catalogued file must hold the scene it is catalogued as, or index and name would disagree.
void check_name(SceneDescription& description, const CatalogueEntry& entry) {
  // A description that already failed is left alone: its name may be missing, and a mismatch would
  // only add noise to the real problems.
  if (!description.ok() || description.name == entry.name) return;
  SceneProblem p{entry.file.string(), 0, 0, "", "", ""};
  if (!description.files.empty()) {
    const Json& doc = description.files.front()->doc();
    // Points the problem at the value of "scene" in the file; without a loaded document, line and
    // column stay 0.
    const SourceFile::Position at = description.files.front()->locate(&doc.at("scene"));
    p.line = at.line;
    p.column = at.column;
    p.json_path = at.json_path;
  }
  p.message = "the file holds scene \"" + description.name + "\", but the catalogue lists it as \"" + entry.name + "\"";
  description.problems.push_back(std::move(p));
}

}  // namespace

const std::vector<std::string>& AsyncSceneLoad::problems() const {
  // The result is a reference, so a handle without a state needs an empty list that outlives the
  // call.
  static const std::vector<std::string> kNone;
  return state_ ? state_->problems : kNone;
}

// A catalogue with problems does not stop construction. They are logged here, and the entries that
// were read can still be loaded.
SceneManager::SceneManager(World& world, std::filesystem::path content_dir)
    : world_(world),
      content_dir_(std::move(content_dir)),
      catalogue_(read_catalogue(content_dir_ / "scenes" / "catalogue.json")) {
  for (const auto& p : catalogue_.problems) log::error(p.text());
}

// The futures of std::async wait for their worker here, so no read outlives the manager.
SceneManager::~SceneManager() = default;

int SceneManager::active_index() const { return world_.scene().build_index; }

const std::string& SceneManager::active_name() const { return world_.scene().name; }

// ---------------------------------------------------------------- synchronous

bool SceneManager::load(int build_index) {
  return load_entry(catalogue_.find(build_index), "build index " + std::to_string(build_index));
}

bool SceneManager::load(std::string_view name) {
  return load_entry(catalogue_.find(name), "\"" + std::string(name) + "\"");
}

// The pending asynchronous load is cancelled before the entry is checked, so even a request that
// is then refused replaces it.
bool SceneManager::load_entry(const CatalogueEntry* entry, const std::string& what) {
  supersede_pending();
  if (!check_entry(entry, what)) return false;
  SceneDescription description = parse_scene_file(entry->file, prefab_dir());
  check_name(description, *entry);
  return request(SceneInfo{entry->index, entry->name}, std::move(description));
}

bool SceneManager::load_file(const std::filesystem::path& file) {
  supersede_pending();
  SceneDescription description = parse_scene_file(file, prefab_dir());
  // The match is by the name inside the file, not by its path. A scene whose name is not
  // catalogued still loads, with build index -1.
  const CatalogueEntry* entry = description.ok() ? catalogue_.find(description.name) : nullptr;
  SceneInfo info{entry ? entry->index : -1, description.name};
  return request(std::move(info), std::move(description));
}

bool SceneManager::check_entry(const CatalogueEntry* entry, const std::string& what) {
  if (!entry) {
    std::vector<std::string> problems{"scene " + what + " is not in the catalogue " +
                                      (content_dir_ / "scenes" / "catalogue.json").string()};
    // A broken catalogue may be why the entry is missing, so its own problems are repeated with
    // the refusal.
    for (const auto& p : catalogue_.problems) problems.push_back(p.text());
    refuse(std::move(problems));
    return false;
  }
  std::error_code ec;
  // With the error_code overload a file system error does not throw; it counts as a missing file.
  if (!std::filesystem::is_regular_file(entry->file, ec)) {
    refuse({"scene " + what + " (\"" + entry->name + "\") is catalogued as " + entry->file.string() +
            ", and that file does not exist"});
    return false;
  }
  return true;
}

// True means only that the description was good and the world has the request. The build can still
// fail, which then shows in last_problems_.
bool SceneManager::request(SceneInfo info, SceneDescription description) {
  if (!description.ok()) {
    refuse(texts(description.problems));
    return false;
  }
  last_problems_.clear();
  // The callback shares ownership, which keeps alive both the description and the documents its
  // field values point into. It also holds this, so the manager must still exist when it runs.
  auto shared = std::make_shared<const SceneDescription>(std::move(description));
  world_.request_scene_load(std::move(info), [this, shared](World& world) { return build(world, *shared, nullptr); });
  return true;
}

// A null state means a synchronous load, which has no handle to update.
bool SceneManager::build(World& world, const SceneDescription& description,
                         const std::shared_ptr<AsyncSceneLoad::State>& state) {
  const SceneLoadResult result = instantiate_scene(world, description);
  if (!result.ok()) refuse(texts(result.problems));
  if (state) {
    state->failed = !result.ok();
    state->problems = result.ok() ? std::vector<std::string>{} : last_problems_;
    state->progress = 1.0f;
    // Set last, so that whoever sees done finds the outcome and the problems already filled in.
    state->done = true;
  }
  return result.ok();
}

void SceneManager::refuse(std::vector<std::string> problems) {
  for (const auto& p : problems) log::error(p);
  last_problems_ = std::move(problems);
}

// ---------------------------------------------------------------- asynchronous

AsyncSceneLoad SceneManager::load_async(int build_index) {
  return start_async(catalogue_.find(build_index), "build index " + std::to_string(build_index));
}

AsyncSceneLoad SceneManager::load_async(std::string_view name) {
  return start_async(catalogue_.find(name), "\"" + std::string(name) + "\"");
}

AsyncSceneLoad SceneManager::start_async(const CatalogueEntry* entry, const std::string& what) {
  supersede_pending();
  auto state = std::make_shared<AsyncSceneLoad::State>();
  if (!check_entry(entry, what)) {
    state->failed = true;
    // check_entry has just stored its refusal in last_problems_. The handle comes back already
    // done, and nothing becomes pending.
    state->problems = last_problems_;
    state->progress = 1.0f;
    state->done = true;
    return AsyncSceneLoad(state);
  }
  pending_ = std::make_unique<Pending>();
  pending_->state = state;
  pending_->entry = *entry;
  pending_->requested_frame = world_.time().frame_count;
  pending_->deferred = repeatable_async_;
  // The worker gets copies of what it needs and a state that only takes atomics.
  const auto policy = repeatable_async_ ? std::launch::deferred : std::launch::async;
  // The lambda captures copies and not this, so the read touches no member of the manager.
  pending_->parsed = std::async(policy, [file = entry->file, prefabs = prefab_dir(), state] {
    SceneDescription description;
    try {
      description = parse_scene_file(file, prefabs);
    } catch (const std::exception& e) {
      // Whatever went wrong reaches the main thread as a refusal, never as a throw in a frame.
      description.problems.push_back(SceneProblem{file.string(), 0, 0, "", "", std::string("cannot read: ") + e.what()});
    }
    // Set after a failed read too: 0.9 says the read is over, and 1.0 comes only with the build or
    // the refusal.
    state->progress = 0.9f;
    return description;
  });
  return AsyncSceneLoad(state);
}

void SceneManager::supersede_pending() {
  if (!pending_) return;
  AsyncSceneLoad::State& state = *pending_->state;
  state.failed = true;
  state.problems = {"replaced by a later scene load request"};
  state.done = true;
  // A deferred read that never started is simply dropped; a running one is left to finish.
  if (!pending_->deferred) retired_.push_back(std::move(pending_->parsed));
  pending_.reset();
}

void SceneManager::late_update(World& world) {
  using namespace std::chrono_literals;
  // Only finished reads are erased, so their destructors do not block the frame.
  std::erase_if(retired_, [](const std::future<SceneDescription>& f) { return f.wait_for(0s) == std::future_status::ready; });
  if (!pending_) return;
  // Never in the frame that asked: a caller must be able to count on the old scene until then.
  if (world.time().frame_count <= pending_->requested_frame) return;
  // A deferred future never reports ready, so waiting for that would hold it back forever.
  if (!pending_->deferred && pending_->parsed.wait_for(0s) != std::future_status::ready) return;

  // Taken out of pending_ first, so the load no longer counts as pending when it is refused or
  // handed to the world.
  std::unique_ptr<Pending> done = std::move(pending_);
  // For a deferred load this call runs the whole read, here on the main thread.
  SceneDescription description = done->parsed.get();
  check_name(description, done->entry);
  if (!description.ok()) {
    refuse(texts(description.problems));
    done->state->failed = true;
    done->state->problems = last_problems_;
    done->state->progress = 1.0f;
    done->state->done = true;
    return;
  }
  last_problems_.clear();
  auto shared = std::make_shared<const SceneDescription>(std::move(description));
  world.request_scene_load(SceneInfo{done->entry.index, done->entry.name},
                           [this, shared, state = done->state](World& w) { return build(w, *shared, state); });
}

}  // namespace hb
