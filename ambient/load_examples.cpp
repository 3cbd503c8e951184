// An unknown name is refused by the scene manager, which says why; the scene stays.
#include "ambient/load_examples.h"

#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"

namespace hb {

void LoadExamples::LoadExample(const std::string& level) {
  if (auto* scenes = world().service<SceneManager>()) scenes->load(level);
}

}  // namespace hb
