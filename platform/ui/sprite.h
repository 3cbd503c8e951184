// The picture asset images show: a PNG under content/pictures/, named without the folder or
// the extension ("hud/pause" is content/pictures/hud/pause.png). Names under "materials/"
// are the surface pictures tools/make_materials.py makes at build time ("materials/brick" is
// brick.png in the materials folder, cmake/materials.cmake says where). Loading reads only
// the header, for the size; the window backend uploads the pixels when it first draws one.
// May touch: the file system under the content and materials folders.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/assets.h"

namespace hb::ui {

struct Sprite : Asset {
  std::filesystem::path file;  // the PNG it comes from
  glm::vec2 size{0.0f};        // in pixels
};

inline constexpr std::string_view kMaterialsPrefix = "materials/";

// The build tree's generated materials.
std::filesystem::path default_materials_dir();

// Throws AssetError naming the picture and the file when the name leaves its folder, the
// file is missing or it is not a readable PNG.
std::shared_ptr<const Sprite> load_sprite(const std::filesystem::path& content_dir, std::string_view name,
                                          const std::filesystem::path& materials_dir = default_materials_dir());

// Lets scenes name sprites: every Sprite field goes through this loader.
void set_sprite_loader(AssetLibrary& library, std::filesystem::path content_dir,
                       std::filesystem::path materials_dir = default_materials_dir());

}  // namespace hb::ui
