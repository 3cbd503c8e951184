// A world with the scene test types registered, an asset library and an empty journal, plus
// where the fixture files live.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/scene/scene_file.h"
#include "platform/scene/scene_loader.h"
#include "tests/platform/scene/scene_test_types.h"
#include "tests/platform/test_world.h"
#include "hb_test_paths.h"

namespace hb::test {

inline std::filesystem::path scene_data(std::string_view sub) { return std::filesystem::path(HB_TEST_DATA_DIR) / "scenes" / sub; }

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    register_scene_test_types();
    scene_journal().clear();
  }

  // Any object by path from the roots, active or not.
  Object* at(std::string_view path) const {
    const auto slash = path.find('/');
    for (Object* root : world.roots()) {
      if (root->name() != path.substr(0, slash)) continue;
      return slash == std::string_view::npos ? root : root->find_child(path.substr(slash + 1));
    }
    return nullptr;
  }

  template <class T>
  T* component_at(std::string_view path) const {
    Object* o = at(path);
    return o ? o->get_component<T>() : nullptr;
  }

  TestWorld tw;
  World& world = tw.world;
};

// The 1-based line of the first occurrence of marker in text (0 when absent).
inline int line_of(const std::string& text, std::string_view marker) {
  const auto at = text.find(marker);
  if (at == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

}  // namespace hb::test
