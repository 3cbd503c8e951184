// The scene checker: reads and builds every scene and prefab under a content folder without
// running a hook, and lists every problem with its file, line, object path and wrong name.
// `housebreak check-scenes` and the tests run it. May touch: content files (reads only), the
// Registry, and a scratch World of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hb {

class World;

struct SceneCheckReport {
  // Faults: a broken catalogue, a scene or prefab that would be refused.
  std::vector<std::string> problems;
  // Catalogued scenes whose file is not written yet. Warnings, not faults, while the game's
  // scenes are still being made; a load of one of them is refused all the same.
  std::vector<std::string> missing;
  // Every scene and prefab file that was read, in the order checked.
  std::vector<std::filesystem::path> checked;

  bool ok() const { return problems.empty(); }
};

// content_dir holds scenes/ (with catalogue.json) and prefabs/. Every catalogued scene, every
// other .json under scenes/ and every prefab is checked. prepare, when given, sets up the
// scratch world first (asset loaders, say); without an AssetLibrary asset names go unchecked.
SceneCheckReport check_scene_content(const std::filesystem::path& content_dir,
                                     const std::function<void(World&)>& prepare = {});

// The problems only (empty = all good); missing-but-catalogued scenes are not problems.
std::vector<std::string> check_scenes(const std::filesystem::path& content_dir);

}  // namespace hb
