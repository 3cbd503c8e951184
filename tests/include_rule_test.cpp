// The layer rule, read from the sources themselves: house mode never includes the menu or city
// folders, and the menu never includes house mode (both reach shared values through state/);
// the city may build on house mode's level timer, mission panels and small components, which
// its levels share with the houses;
// platform/ includes no game folder; and only platform/backend/ includes SDL, OpenGL, Bullet or
// SQLite, so a component never sees them. Tests are outside the rule: a backend's test may
// reach the library it wraps (to damage a store file, say).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/temp_dir.h"
#include "hb_test_paths.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(HB_TEST_DATA_DIR).parent_path().parent_path();
const std::vector<std::string> kSourceFolders = {"app", "platform", "state", "house", "city", "menu",
                                                 "rewards", "ads", "ambient", "tools", "bench"};
const std::vector<std::string> kGameFolders = {"state/", "house/", "city/", "menu/", "rewards/", "ads/", "ambient/"};
// Headers of the four libraries only the backends may see (either include form).
const std::vector<std::string> kBackendHeaders = {"SDL",        "GL/",         "GLES",          "EGL/",
                                                  "KHR/",       "sqlite3",     "btBullet",      "BulletCollision/",
                                                  "BulletDynamics/", "LinearMath/", "BulletSoftBody/", "bullet/"};

struct Include {
  std::string file;  // relative to the root, with '/'
  int line = 0;
  std::string target;
};

std::vector<Include> includes_under(const fs::path& root) {
  std::vector<Include> found;
  for (const std::string& folder : kSourceFolders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp")) continue;
      std::ifstream in(entry.path());
      std::string text;
      int line_number = 0;
      while (std::getline(in, text)) {
        ++line_number;
        const std::size_t hash = text.find_first_not_of(" \t");
        if (hash == std::string::npos || text.compare(hash, 1, "#") != 0) continue;
        const std::size_t word = text.find_first_not_of(" \t", hash + 1);
        if (word == std::string::npos || text.compare(word, 7, "include") != 0) continue;
        const std::size_t open = text.find_first_of("\"<", word + 7);
        if (open == std::string::npos) continue;
        const std::size_t close = text.find(text[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        found.push_back({fs::relative(entry.path(), root).generic_string(), line_number,
                         text.substr(open + 1, close - open - 1)});
      }
    }
  }
  return found;
}

bool starts_with_any(const std::string& text, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return text.starts_with(p); });
}

// Every include that breaks the rule, as "file:line: includes TARGET (why)".
std::vector<std::string> violations(const fs::path& root) {
  std::vector<std::string> out;
  for (const Include& inc : includes_under(root)) {
    std::string why;
    if (inc.file.starts_with("house/") && starts_with_any(inc.target, {"menu/", "city/"})) {
      why = "house mode never includes the menu or the city";
    } else if (inc.file.starts_with("menu/") && inc.target.starts_with("house/")) {
      why = "the menu never includes house mode";
    } else if (inc.file.starts_with("platform/") && (starts_with_any(inc.target, kGameFolders) || inc.target.starts_with("app/"))) {
      why = "the engine layer knows nothing of the game";
    } else if (!inc.file.starts_with("platform/backend/") && starts_with_any(inc.target, kBackendHeaders)) {
      why = "only platform/backend/ sees SDL, OpenGL, Bullet and SQLite";
    }
    if (!why.empty()) out.push_back(inc.file + ":" + std::to_string(inc.line) + ": includes " + inc.target + " (" + why + ")");
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(IncludeRule, EachKindOfCrossingIsFoundInAPlantedTree) {
  test::TempDir root;
  const auto plant = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    test::write_bytes(root / file, text);
  };
  plant("house/player/hud.cpp", "#include \"state/menu_flags.h\"\n#include \"menu/menu_controller.h\"\n");
  plant("house/a.h", "  #  include <city/city_mode.h>\n// #include \"menu/x.h\" is a comment: no include\n");
  plant("menu/m.cpp", "#include \"house/player/door.h\"\n#include \"state/keys.h\"\n");
  plant("city/c.cpp", "#include \"house/outcomes/time_manager.h\"\n");  // allowed: the city's level timer
  plant("platform/core/w.cpp", "#include \"platform/core/world.h\"\n#include \"state/keys.h\"\n#include \"app/engine.h\"\n");
  plant("platform/backend/sqlite/s.cpp", "#include <sqlite3.h>\n#include <SDL2/SDL.h>\n");
  plant("state/p.cpp", "#include <sqlite3.h>\n");
  plant("app/w.cpp", "#include <SDL.h>\n#include <GL/gl.h>\n");
  plant("platform/physics/p.cpp", "#include <btBulletDynamicsCommon.h>\n#include \"platform/physics/physics.h\"\n");

  const std::vector<std::string> expected = {
      "app/w.cpp:1: includes SDL.h (only platform/backend/ sees SDL, OpenGL, Bullet and SQLite)",
      "app/w.cpp:2: includes GL/gl.h (only platform/backend/ sees SDL, OpenGL, Bullet and SQLite)",
      "house/a.h:1: includes city/city_mode.h (house mode never includes the menu or the city)",
      "house/player/hud.cpp:2: includes menu/menu_controller.h (house mode never includes the menu or the city)",
      "menu/m.cpp:1: includes house/player/door.h (the menu never includes house mode)",
      "platform/core/w.cpp:2: includes state/keys.h (the engine layer knows nothing of the game)",
      "platform/core/w.cpp:3: includes app/engine.h (the engine layer knows nothing of the game)",
      "platform/physics/p.cpp:1: includes btBulletDynamicsCommon.h (only platform/backend/ sees SDL, OpenGL, Bullet and "
      "SQLite)",
      "state/p.cpp:1: includes sqlite3.h (only platform/backend/ sees SDL, OpenGL, Bullet and SQLite)",
  };
  EXPECT_EQ(violations(root.path()), expected);
}

TEST(IncludeRule, TheSourcesKeepIt) {
  // The walk must see the real tree, or an empty list would prove nothing.
  const std::vector<Include> all = includes_under(kSourceRoot);
  for (const char* folder : {"house/", "platform/", "state/", "app/"}) {
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Include& i) { return i.file.starts_with(folder); }))
        << "no includes read under " << folder << " in " << kSourceRoot;
  }
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Include& i) { return i.target == "sqlite3.h"; }))
      << "the SQLite backend's own include was not seen";
  EXPECT_EQ(violations(kSourceRoot), std::vector<std::string>{});
}

}  // namespace
}  // namespace hb
