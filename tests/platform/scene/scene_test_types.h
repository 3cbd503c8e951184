// Component types the scene tests place in their fixture scenes, registered once per process,
// and the journal their hooks write to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/core/color.h"
#include "platform/core/registry.h"

namespace hb::test {

// Every hook of a SceneTestProbe, as "label:hook", in the order they ran.
std::vector<std::string>& scene_journal();

class SceneTestProbe : public Component {
 public:
  std::string label;
  int count = 0;
  float speed = 0;
  bool on = false;
  glm::vec3 offset{0.0f};
  Color tint;
  Ref<Object> target;

  void created() override { note("created"); }
  void on_enable() override { note("enabled"); }
  void on_disable() override { note("disabled"); }
  void start() override { note("start"); }
  void Ping() { note("ping"); }
  void Add(int amount) { count += amount; }

 private:
  void note(const char* hook) { scene_journal().push_back(label + ":" + hook); }
};

struct SceneTestClip : Asset {};

class SceneTestDoor : public Component {
 public:
  bool locked = false;
  Ref<Object> leaf;
  Ref<SceneTestProbe> probe;
  std::vector<BoundCall> on_open;
  std::shared_ptr<const SceneTestClip> clip;

  void Open() { invoke_all(on_open); }
};

// Cannot be built from a file: it needs an argument.
class SceneTestNeedsArgs : public Component {
 public:
  explicit SceneTestNeedsArgs(int value) : value_(value) {}

 private:
  int value_;
};

void register_scene_test_types();

// An asset library whose only SceneTestClip is "clips/door".
void add_test_asset_library(World& world);

}  // namespace hb::test
