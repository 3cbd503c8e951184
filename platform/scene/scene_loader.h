// Builds a scene description into a World. Everything is built inside one HookBatch:
// first every object and component, then every field (so a reference by path may name an
// object or component that comes later in the file), and only then the batch commits and the
// hooks run in tree order. Any problem abandons the batch: nothing of the scene stays behind
// and no hook of it ran. May touch: the World, the Registry, the world's AssetLibrary.
// Main thread only.
#pragma once

#include <vector>

#include "platform/scene/scene_file.h"
#include "platform/core/world.h"

namespace hb {

struct SceneLoadOptions {
  // Build, set every field, then abandon: checks what only a real build can (value kinds,
  // paths, bindings, assets) without running a hook. Asset names pass unchecked when the
  // world has no AssetLibrary, and so do '/' paths of a prefab checked on its own.
  bool verify_only = false;
};

struct SceneLoadResult {
  std::vector<SceneProblem> problems;
  std::vector<Object*> roots;  // the committed roots; empty when refused or only verified

  bool ok() const { return problems.empty(); }
};

// A description that already holds problems is refused before anything is built.
SceneLoadResult instantiate_scene(World& world, const SceneDescription& scene, const SceneLoadOptions& options = {});

}  // namespace hb
