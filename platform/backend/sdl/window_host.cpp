/*
 * Joins window, mixer and frame loop: a host exists only with an open window, and run lends
 * run_window that window plus whatever mixer was taken before it.
 */
#include "platform/backend/sdl/window_host.h"

#include <stdexcept>

#include "platform/backend/headless/null_audio_output.h"
#include "platform/backend/sdl/mixer_output.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/core/log.h"

namespace hb::sdl {

std::unique_ptr<WindowHost> WindowHost::open(const WindowConfig& config, std::string& error) {
  // The constructor is private, so make_unique cannot call it.
  std::unique_ptr<WindowHost> host(new WindowHost());
  host->window_ = SdlWindow::open(config, error);
  if (!host->window_) return nullptr;
  return host;
}

// Defined here because deleting window_ needs the complete SdlWindow type.
WindowHost::~WindowHost() = default;

std::unique_ptr<AudioOutput> WindowHost::take_audio_output() {
  // One device for one world: a second world gets silence rather than a second mixer.
  if (mixer_) return std::make_unique<NullAudioOutput>();
  std::unique_ptr<MixerOutput> mixer;
  try {
    mixer = std::make_unique<MixerOutput>();
  } catch (const std::runtime_error& e) {
    log::warning(std::string("playing without sound: ") + e.what());
    return std::make_unique<NullAudioOutput>();
  }
  // Set only on success: after a failure it stays null, and a later call tries the device again.
  mixer_ = mixer.get();
  return mixer;
}

int WindowHost::run(World& world, const RunOptions& options, std::ostream& out) {
  return run_window(world, *window_, mixer_, options, out);
}

}  // namespace hb::sdl
