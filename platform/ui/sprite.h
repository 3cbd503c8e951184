// The picture asset images show: a PNG under content/pictures/, named without the folder or
// the extension ("hud/pause" is content/pictures/hud/pause.png). Loading reads only the
// header, for the size; the window backend uploads the pixels when it first draws one.
// May touch: the file system under the content folder.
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

// Throws AssetError naming the picture and the file when the name leaves the pictures folder,
// the file is missing or it is not a readable PNG.
std::shared_ptr<const Sprite> load_sprite(const std::filesystem::path& content_dir, std::string_view name);

// Lets scenes name sprites: every Sprite field goes through this loader.
void set_sprite_loader(AssetLibrary& library, std::filesystem::path content_dir);

}  // namespace hb::ui
