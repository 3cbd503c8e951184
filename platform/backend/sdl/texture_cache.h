// GPU copies of the pictures that meshes and UI images show, uploaded the first time one is
// drawn and kept for the run (a house uses a few dozen). A picture that cannot be read is
// reported once and drawn as plain white, so a broken file never stops the game.
// May touch: the GL context, the picture files (reads only), the log.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "platform/backend/sdl/gl.h"

namespace hb::ui {
struct Sprite;
}

namespace hb::gl {

enum class Wrap { repeat, clamp };  // meshes tile their pictures; UI images must not bleed

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture for a picture; white for null or an unreadable file.
  GLuint get(const ui::Sprite* sprite, Wrap wrap);
  GLuint white() const { return white_; }
  std::size_t size() const { return textures_.size(); }

 private:
  GLuint load(const std::filesystem::path& file, Wrap wrap);

  GLuint white_ = 0;
  std::map<std::pair<std::string, Wrap>, GLuint> textures_;
};

}  // namespace hb::gl
