// The window mode's entry into the SDL backend, free of SDL and OpenGL types so the app's
// command layer can include it: open the window (the display check), hand the mixer to the
// Audio service, run the world in the window. May touch: the display, the audio device and
// whatever run_window touches (window_loop.h).
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/audio_output.h"
#include "platform/backend/sdl/window_loop.h"

namespace hb {
class MixerOutput;
}

namespace hb::sdl {

class SdlWindow;

struct WindowConfig {
  glm::ivec2 size{1280, 720};  // a phone held sideways is about 1170 x 540
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Housebreak";
};

class WindowHost {
 public:
  // Null with the reason in error when there is no display or no usable OpenGL.
  static std::unique_ptr<WindowHost> open(const WindowConfig& config, std::string& error);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // The sound output for the world's Audio service, opened on the first call; silence when
  // the machine has no audio device (the log says why). The host keeps watching the mixer to
  // hold the sound while the window is in the background, so the world that owns it must go
  // before the host.
  std::unique_ptr<AudioOutput> take_audio_output();

  int run(World& world, const RunOptions& options, std::ostream& out);

 private:
  WindowHost() = default;
  std::unique_ptr<SdlWindow> window_;
  MixerOutput* mixer_ = nullptr;  // owned by the world's Audio service once taken
};

}  // namespace hb::sdl
