// Animation: keyframed clips and animator controllers (assets under content/animation/),
// the Animator and ClipPlayer components that play them, and the Animation service that
// moves them in the late step of every frame on game time. This header is the one the game
// includes; the parts live in platform/animation/.
//
// Asset names are file names without folder and extension: the clip "door_open" is
// content/animation/clips/door_open.json, the controller "hands" is
// content/animation/controllers/hands.json.
#pragma once

#include <filesystem>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_service.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_player.h"

namespace hb {

class AssetLibrary;
class Registry;
class World;

// Loads AnimationClip and AnimatorController assets from content_dir/animation/.
void set_animation_loaders(AssetLibrary& library, const std::filesystem::path& content_dir);

// Adds the Animation service and gives the world's asset library the loaders (adding a
// library first when the world has none). Without a folder, the game's content/ is used.
// Installing twice keeps the one service and renews the loaders.
Animation& install_animation(World& world);
Animation& install_animation(World& world, const std::filesystem::path& content_dir);

// Animator and ClipPlayer, their fields and operations.
void register_animation_types(Registry& registry);

}  // namespace hb
