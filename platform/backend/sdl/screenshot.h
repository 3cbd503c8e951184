// Saving the frame just drawn as a PNG. Called after the frame is drawn and before the
// buffers swap, since what the back buffer holds after a swap is undefined.
// May touch: the GL context, the file named.
#pragma once

#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace hb::gl {

// False with a message naming the file when it cannot be written.
bool save_screenshot(const std::filesystem::path& file, glm::ivec2 size, std::string& error);

}  // namespace hb::gl
