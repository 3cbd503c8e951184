#include "platform/backend/sdl/sdl_window.h"

#include "platform/backend/sdl/resident_libraries.h"
#include "platform/core/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/backend/web/browser.h"
#endif

namespace hb::sdl {
namespace {

void request(int major, int minor, int profile) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config, std::string& error) {
  // Fingers reach the game as touches; the mouse events SDL makes from them only feed the
  // debug panels (the event translator drops them for the game).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Left to itself SDL falls back to an invisible offscreen "display" where there is none;
  // the game must say there is no display instead. SDL_VIDEODRIVER still picks any driver
  // on purpose (offscreen gives tests an EGL context without X).
#ifndef __EMSCRIPTEN__
  if (!SDL_getenv("SDL_VIDEODRIVER")) {
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::warning(std::string("game controllers unavailable: ") + SDL_GetError());
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
#ifdef __EMSCRIPTEN__
  // A browser has WebGL2 (OpenGL ES 3.0) or nothing; asking for desktop 3.3 would get WebGL2
  // anyway and the desktop shaders would not compile on it.
  request(3, 0, SDL_GL_CONTEXT_PROFILE_ES);
#else
  request(3, 3, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  glm::ivec2 size = config.size;
#ifdef __EMSCRIPTEN__
  // In a browser the window is the page: a phone's screen, a desktop browser's tab.
  if (const glm::ivec2 page = web::page_size(); page.x > 0 && page.y > 0) size = page;
#endif
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                flags);
  if (!w->window_) {
    error = SDL_GetError();
    return nullptr;
  }
  if (!w->create_context(error)) return nullptr;
  w->set_vsync(config.vsync);
  return w;
}

bool SdlWindow::create_context(std::string& error) {
  context_ = SDL_GL_CreateContext(window_);
#ifdef __EMSCRIPTEN__
  if (!context_) {
    error = std::string("no WebGL2 context (") + SDL_GetError() + ")";
    return false;
  }
  dialect_ = gl::GlslDialect::es_300;
#endif
  if (!context_) {
    // Phones and some embedded drivers offer only OpenGL ES; the shaders are written for both.
    const std::string desktop_error = SDL_GetError();
    request(3, 0, SDL_GL_CONTEXT_PROFILE_ES);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = "no OpenGL 3.3 core or OpenGL ES 3.0 context (" + desktop_error + "; " + SDL_GetError() + ")";
      return false;
    }
    dialect_ = gl::GlslDialect::es_300;
  }
  SDL_GL_MakeCurrent(window_, context_);
  return true;
}

SdlWindow::~SdlWindow() {
  keep_loaded_libraries_resident();  // for the sanitised build's leak check at exit
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlWindow::imgui_glsl_version() const {
  return dialect_ == gl::GlslDialect::desktop_330 ? "#version 330 core" : "#version 300 es";
}

glm::ivec2 SdlWindow::drawable_size() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::vec2 SdlWindow::window_size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindow::set_fullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning(std::string("full screen refused: ") + SDL_GetError());
  }
}

void SdlWindow::set_vsync(bool vsync) {
  // Adaptive sync first where the driver has it; plain sync otherwise.
  if (vsync && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

}  // namespace hb::sdl
