/*
 * Turns GLSL source text into a linked program on the current GL context. Each stage gets the
 * dialect's header in front and is compiled on its own, and the two are then linked. A failure at
 * either step throws ShaderError with the driver's log, after the GL objects made so far are
 * deleted.
 */
#include "platform/backend/sdl/gl_program.h"

#include <algorithm>
#include <vector>

namespace hb::gl {
namespace {

std::string info_log(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // One zeroed byte is kept even when the driver reports length 0, so the text handed to
  // std::string is terminated.
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
  else glGetShaderInfoLog(object, length, nullptr, log.data());
  return std::string(log.data());
}

GLuint compile(GLenum stage, const std::string& source, std::string_view name) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = info_log(shader, false);
    glDeleteShader(shader);
    throw ShaderError(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                      " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

std::string glsl_header(GlslDialect dialect) {
  return dialect == GlslDialect::desktop_330 ? "#version 330 core\n"
                                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

Program::Program(GlslDialect dialect, std::string_view name, std::string_view vertex, std::string_view fragment) {
  const std::string header = glsl_header(dialect);
  const GLuint vs = compile(GL_VERTEX_SHADER, header + std::string(vertex), name);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, header + std::string(fragment), name);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the vertex shader has to be
    // deleted here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // An attached shader is only flagged by this; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = info_log(id_, true);
    glDeleteProgram(id_);
    id_ = 0;
    throw ShaderError(std::string(name) + " program does not link: " + log);
  }
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    // The program held so far goes first, and zeroing the other's id leaves one owner to delete
    // it.
    if (id_) glDeleteProgram(id_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

}  // namespace hb::gl
