// Compiling and linking GLSL programs. Shader sources are written without a version line;
// the header for desktop GLSL 3.30 core or GLSL ES 3.00 is put in front, which is all that
// differs between the two for the subset we write. May touch: the GL context.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/backend/sdl/gl.h"

namespace hb::gl {

// A shader that does not compile or link; what() holds the driver's log and the stage.
struct ShaderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class GlslDialect { desktop_330, es_300 };

std::string glsl_header(GlslDialect dialect);

// Owns one linked program.
class Program {
 public:
  Program() = default;
  Program(GlslDialect dialect, std::string_view name, std::string_view vertex, std::string_view fragment);
  ~Program();
  Program(Program&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  Program& operator=(Program&& other) noexcept;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace hb::gl
