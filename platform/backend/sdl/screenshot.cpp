#include "platform/backend/sdl/screenshot.h"

#include <cstddef>
#include <vector>

#include <stb_image_write.h>

#include "platform/backend/sdl/gl.h"

namespace hb::gl {

bool save_screenshot(const std::filesystem::path& file, glm::ivec2 size, std::string& error) {
  if (size.x <= 0 || size.y <= 0) {
    error = "the window has no size to capture";
    return false;
  }
  const auto width = static_cast<std::size_t>(size.x);
  const auto height = static_cast<std::size_t>(size.y);
  std::vector<unsigned char> rgba(width * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // OpenGL's rows start at the bottom; PNG's at the top. The alpha channel of a window's
  // buffer means nothing to a viewer, so it is dropped.
  std::vector<unsigned char> rgb(width * height * 3);
  for (std::size_t y = 0; y < height; ++y) {
    const unsigned char* src = rgba.data() + (height - 1 - y) * width * 4;
    unsigned char* dst = rgb.data() + y * width * 3;
    for (std::size_t x = 0; x < width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.string().c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
    error = "cannot write the screenshot " + file.string();
    return false;
  }
  return true;
}

}  // namespace hb::gl
