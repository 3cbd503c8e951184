// Fuzz target: the scene and prefab loader. The bytes are read as a scene file (its prefabs
// from content/prefabs, as a scene placing them would), and a description that passes is
// built in verify-only mode, which sets every field and names every asset without running a
// hook. Every refusal must be a problem with a message; nothing may throw or crash.
// May touch: content/ (reads only) and one engine's world, kept for the whole run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/engine.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_loader.h"

namespace {

hb::app::Engine& engine() {
  static hb::app::Engine* made = new hb::app::Engine(hb::app::EngineOptions{});  // for the process
  return *made;
}

void require_messages(const std::vector<hb::SceneProblem>& problems) {
  for (const hb::SceneProblem& problem : problems) {
    if (problem.message.empty()) {
      std::fprintf(stderr, "a scene problem without a message: %s\n", problem.text().c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path prefabs = std::filesystem::path(HB_FUZZ_CONTENT_DIR) / "prefabs";
  hb::SceneDescription scene =
      hb::parse_scene_text("fuzz.json", std::string(reinterpret_cast<const char*>(data), size), prefabs);
  require_messages(scene.problems);
  if (!scene.ok()) return 0;
  hb::SceneLoadOptions options;
  options.verify_only = true;
  const hb::SceneLoadResult built = hb::instantiate_scene(engine().world(), scene, options);
  require_messages(built.problems);
  if (!built.roots.empty()) {
    std::fprintf(stderr, "a verify-only build left roots behind\n");
    std::abort();
  }
  return 0;
}
