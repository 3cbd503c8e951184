// SDL's events as the input mapper's events (platform/input/input_event.h): keys, typed
// text, fingers (SDL's 64-bit finger ids become small ids of ours), the mouse buttons as
// pointers, and the game controller, which is opened when it is plugged in. Mouse events
// that SDL makes up from touches are dropped, so a finger never counts twice.
// May touch: SDL's controller subsystem.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/input/input_event.h"

namespace hb::sdl {

class EventTranslator {
 public:
  EventTranslator() = default;
  ~EventTranslator();
  EventTranslator(const EventTranslator&) = delete;
  EventTranslator& operator=(const EventTranslator&) = delete;

  // window_size turns SDL's normalised finger positions into pixels.
  std::optional<input::InputEvent> translate(const SDL_Event& event, glm::vec2 window_size);

 private:
  std::optional<input::InputEvent> finger(const SDL_TouchFingerEvent& e, glm::vec2 window_size);
  std::optional<input::InputEvent> mouse_button(const SDL_MouseButtonEvent& e);
  std::optional<input::InputEvent> mouse_motion(const SDL_MouseMotionEvent& e);
  void open_controller(int device_index);

  std::map<SDL_FingerID, int> fingers_;
  int next_finger_ = 0;
  std::uint32_t mouse_buttons_ = 0;  // bit per held button we follow
  std::vector<SDL_GameController*> controllers_;
};

}  // namespace hb::sdl
