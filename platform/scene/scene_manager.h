// The scene manager: loads scenes by build index, by name or by file, synchronously or in the
// background, through the catalogue in content/scenes/catalogue.json. A load replaces the
// whole scene at the end of a frame (World::request_scene_load); objects marked to survive
// loads keep living. May touch: the World (main thread only), scene files and the catalogue;
// its worker thread touches files and the Registry only, never the World.
#pragma once

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_file.h"
#include "platform/core/world.h"

namespace hb {

// What a background load reports while it runs. Read on the main thread.
class AsyncSceneLoad {
 public:
  struct State {
    std::atomic<float> progress{0.0f};
    std::atomic<bool> done{false};
    bool failed = false;
    std::vector<std::string> problems;  // set on the main thread when it fails
  };

  AsyncSceneLoad() = default;
  explicit AsyncSceneLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // True once the scene is in place, or once the load has failed or been replaced by a later
  // load request.
  bool is_done() const { return !state_ || state_->done.load(); }
  // 0 at the request, 0.9 once the file is read and checked, 1 when done.
  float progress() const { return state_ ? state_->progress.load() : 1.0f; }
  bool failed() const { return !state_ || state_->failed; }
  const std::vector<std::string>& problems() const;

 private:
  std::shared_ptr<State> state_;
};

// The content folder of this build (its source tree's content/), the default for every loader.
std::filesystem::path default_content_dir();

class SceneManager : public Service {
 public:
  // content_dir holds scenes/ (with catalogue.json) and prefabs/.
  explicit SceneManager(World& world, std::filesystem::path content_dir = default_content_dir());
  ~SceneManager() override;

  // Reads and checks the scene now and asks the world to load it at the end of this frame.
  // False, with the problems logged and in last_problems(), when the scene is refused; the
  // current scene then stays.
  bool load(int build_index);
  bool load(std::string_view name);
  // Any scene file (tools, the scenario runner). Its build index is the catalogue's for the
  // file's scene name, or -1 when the name is not catalogued.
  bool load_file(const std::filesystem::path& file);

  // Reads the scene on a worker thread; builds it at the end of a later frame once read.
  AsyncSceneLoad load_async(int build_index);
  AsyncSceneLoad load_async(std::string_view name);

  // Repeatable runs (the scenario runner, bots) cannot let a disk decide the frame a scene
  // lands in. With this on, an asynchronous load reads its file on the main thread at the end
  // of the first frame after the one that asked, and lands there, whatever the disk does; its
  // progress reads 0 until then. Off (the window), the read runs in the background.
  void set_repeatable_async_loads(bool on) { repeatable_async_ = on; }

  int active_index() const;
  const std::string& active_name() const;

  const SceneCatalogue& catalogue() const { return catalogue_; }
  const std::filesystem::path& content_dir() const { return content_dir_; }
  // Why the last load was refused (empty after a good one).
  const std::vector<std::string>& last_problems() const { return last_problems_; }

  void late_update(World& world) override;

 private:
  struct Pending {
    std::future<SceneDescription> parsed;
    std::shared_ptr<AsyncSceneLoad::State> state;
    CatalogueEntry entry;
    std::uint64_t requested_frame = 0;
    bool deferred = false;  // read on the main thread when it lands
  };

  bool load_entry(const CatalogueEntry* entry, const std::string& what);
  bool check_entry(const CatalogueEntry* entry, const std::string& what);
  bool request(SceneInfo info, SceneDescription description);
  bool build(World& world, const SceneDescription& description, const std::shared_ptr<AsyncSceneLoad::State>& state);
  AsyncSceneLoad start_async(const CatalogueEntry* entry, const std::string& what);
  void supersede_pending();
  void refuse(std::vector<std::string> problems);
  std::filesystem::path prefab_dir() const { return content_dir_ / "prefabs"; }

  World& world_;
  std::filesystem::path content_dir_;
  SceneCatalogue catalogue_;
  std::vector<std::string> last_problems_;
  std::unique_ptr<Pending> pending_;
  std::vector<std::future<SceneDescription>> retired_;  // replaced reads, left to finish
  bool repeatable_async_ = false;
};

}  // namespace hb
