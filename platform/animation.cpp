// Installing animation: the asset loaders, the service and the registered types.
#include "platform/animation.h"

#include "platform/animation/asset_json.h"
#include "platform/core/assets.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "hb_build_paths.h"

namespace hb {
namespace {

// Asset names come from scene files: keep them inside their folder.
void check_name(std::string_view kind, std::string_view name) {
  const bool bad = name.empty() || name.find("..") != std::string_view::npos || name.front() == '/' ||
                   name.find('\\') != std::string_view::npos;
  if (bad) throw AssetError("bad " + std::string(kind) + " name \"" + std::string(name) + "\"");
}

std::filesystem::path asset_file(const std::filesystem::path& folder, std::string_view kind, std::string_view name) {
  check_name(kind, name);
  std::filesystem::path file = folder / (std::string(name) + ".json");
  // A name the file system refuses (too long, say) is no such asset, not an exception.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    throw AssetError(file.string() + ": no such " + std::string(kind) + " \"" + std::string(name) + "\"");
  }
  return file;
}

}  // namespace

void set_animation_loaders(AssetLibrary& library, const std::filesystem::path& content_dir) {
  const std::filesystem::path clips = content_dir / "animation" / "clips";
  const std::filesystem::path controllers = content_dir / "animation" / "controllers";
  library.set_loader<AnimationClip>([clips](std::string_view name) -> std::shared_ptr<const AnimationClip> {
    const auto file = asset_file(clips, "animation clip", name);
    return parse_animation_clip(anim_json::read_file(file), std::string(name), file.string());
  });
  // The library holds this loader, so it outlives every call of it.
  AssetLibrary* lib = &library;
  library.set_loader<AnimatorController>(
      [controllers, lib](std::string_view name) -> std::shared_ptr<const AnimatorController> {
        const auto file = asset_file(controllers, "animator controller", name);
        return parse_animator_controller(anim_json::read_file(file), std::string(name), file.string(),
                                         [lib](std::string_view clip) { return lib->get<AnimationClip>(clip); });
      });
}

Animation& install_animation(World& world) { return install_animation(world, HB_CONTENT_DIR); }

Animation& install_animation(World& world, const std::filesystem::path& content_dir) {
  AssetLibrary* library = world.service<AssetLibrary>();
  if (!library) library = &world.add_service<AssetLibrary>();
  set_animation_loaders(*library, content_dir);
  if (Animation* existing = world.service<Animation>()) return *existing;
  return world.add_service<Animation>();
}

void register_animation_types(Registry& registry) {
  // Tests and tools may register more than once; the registry keeps the first.
  if (registry.find(std::type_index(typeid(Animator)))) return;
  registry.add<Animator>("Animator")
      .field("controller", &Animator::controller)
      .field("apply_root_motion", &Animator::apply_root_motion)
      .field<bool>("unscaled_time", &Animator::unscaled_time)
      .op("Play", &Animator::op_play)
      .op("SetTrigger", &Animator::op_set_trigger)
      .op("ResetTrigger", &Animator::op_reset_trigger);
  registry.add<ClipPlayer>("ClipPlayer")
      .field("clip", &ClipPlayer::clip)
      .field("clips", &ClipPlayer::clips)
      .field("play_automatically", &ClipPlayer::play_automatically)
      .field("speed", &ClipPlayer::speed)
      .field<bool>("unscaled_time", &ClipPlayer::unscaled_time)
      .op("Play", &ClipPlayer::op_play)
      .op("Stop", &ClipPlayer::op_stop);
}

}  // namespace hb
