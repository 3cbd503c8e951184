// The game's window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where desktop GL
// is not offered), resizable, switchable to full screen. Opening it is the first thing the
// window mode does, so that a machine without a display is told at once.
// May touch: SDL's video subsystem.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/backend/sdl/gl_program.h"
#include "platform/backend/sdl/window_host.h"

namespace hb::sdl {

class SdlWindow {
 public:
  // Null with the reason in error when there is no display or no usable GL context.
  static std::unique_ptr<SdlWindow> open(const WindowConfig& config, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  SDL_GLContext context() const { return context_; }
  gl::GlslDialect dialect() const { return dialect_; }
  // The GLSL version line Dear ImGui's renderer wants.
  const char* imgui_glsl_version() const;

  glm::ivec2 drawable_size() const;
  glm::vec2 window_size() const;
  bool fullscreen() const;
  void set_fullscreen(bool fullscreen);
  void set_vsync(bool vsync);
  void swap() { SDL_GL_SwapWindow(window_); }

 private:
  SdlWindow() = default;
  bool create_context(std::string& error);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  gl::GlslDialect dialect_ = gl::GlslDialect::desktop_330;
};

}  // namespace hb::sdl
