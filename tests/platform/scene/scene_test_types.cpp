// The component types and asset loader of the scene test fixtures. May touch: the Registry.
#include "tests/platform/scene/scene_test_types.h"

#include <mutex>

namespace hb::test {

// Gives the scene tests a journal, the registration of their component types, and a world's asset
// library. The journal is one function-local static shared by the whole process: it is built on
// the first call and keeps its entries from test to test unless a caller clears it through the
// returned reference. The library belongs to the world passed in.
std::vector<std::string>& scene_journal() {
  static std::vector<std::string> journal;
  return journal;
}

void register_scene_test_types() {
  static std::once_flag once;
  // A repeated call finds the flag spent and adds nothing, so every fixture can call this without
  // registering a type twice.
  std::call_once(once, [] {
    Registry& r = Registry::instance();
    r.add<SceneTestProbe>("SceneTestProbe")
        .field("label", &SceneTestProbe::label)
        .field("count", &SceneTestProbe::count)
        .field("speed", &SceneTestProbe::speed)
        .field("on", &SceneTestProbe::on)
        .field("offset", &SceneTestProbe::offset)
        .field("tint", &SceneTestProbe::tint)
        .field("target", &SceneTestProbe::target)
        .op("Ping", &SceneTestProbe::Ping)
        .op("Add", &SceneTestProbe::Add);
    r.add<SceneTestDoor>("SceneTestDoor")
        .field("locked", &SceneTestDoor::locked)
        .field("leaf", &SceneTestDoor::leaf)
        .field("probe", &SceneTestDoor::probe)
        .field("on_open", &SceneTestDoor::on_open)
        .field("clip", &SceneTestDoor::clip)
        .op("Open", &SceneTestDoor::Open);
    r.add<SceneTestNeedsArgs>("SceneTestNeedsArgs");
  });
}

void add_test_asset_library(World& world) {
  auto& library = world.add_service<AssetLibrary>();
  library.set_loader<SceneTestClip>([](std::string_view name) -> std::shared_ptr<const SceneTestClip> {
    // The match is exact, so "Clips/door" or "clips/door2" gives a null clip.
    if (name != "clips/door") return nullptr;
    auto clip = std::make_shared<SceneTestClip>();
    clip->name = std::string(name);
    return clip;
  });
}

}  // namespace hb::test
