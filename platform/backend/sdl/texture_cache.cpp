/*
 * Loads pictures into OpenGL textures on first request and hands the same texture back afterwards.
 * A miss in get goes through load, which decodes the file, to upload, which creates the texture
 * and leaves it bound. A null sprite or an unreadable file gives one shared white pixel, which
 * leaves a colour multiplied by it unchanged. A GL context must be current from construction to
 * destruction.
 */
#include "platform/backend/sdl/texture_cache.h"

#include <stb_image.h>

#include "platform/core/log.h"
#include "platform/ui/sprite.h"

namespace hb::gl {
namespace {

GLuint upload(int width, int height, const unsigned char* rgba, Wrap wrap) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  // One mipmap level per sample rather than a blend of two: software rasterisers pay for
  // every texel fetched, and the step between levels hides in the materials' own grain.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint mode = wrap == Wrap::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
  return id;
}

}  // namespace

TextureCache::TextureCache() {
  const unsigned char white_pixel[4] = {255, 255, 255, 255};
  white_ = upload(1, 1, white_pixel, Wrap::repeat);
}

TextureCache::~TextureCache() {
  for (const auto& [key, id] : textures_) {
    // Failed loads are stored as white_, perhaps under several keys, so it is skipped here and
    // deleted once below.
    if (id != white_) glDeleteTextures(1, &id);
  }
  glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(const ui::Sprite* sprite, Wrap wrap) {
  if (!sprite) return white_;
  const auto key = std::make_pair(sprite->file.string(), wrap);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  const GLuint id = load(sprite->file, wrap);
  // Failures are stored too, so a bad file is tried and logged once per wrap mode, not every
  // frame.
  textures_.emplace(key, id);
  return id;
}

GLuint TextureCache::load(const std::filesystem::path& file, Wrap wrap) {
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    log::warning("picture " + file.string() + " cannot be read (" + stbi_failure_reason() + "); drawn white");
    return white_;
  }
  const GLuint id = upload(width, height, pixels, wrap);
  stbi_image_free(pixels);
  return id;
}

}  // namespace hb::gl
