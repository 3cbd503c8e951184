/*
 * Turns one SDL event at a time into at most one input event, or nothing where there is no
 * counterpart. Keys, sticks and pad buttons are plain lookups, while fingers and mouse buttons go
 * through members that remember what is held down. That memory ties a motion or release to the
 * press before it, so events must be fed in the order SDL delivers them. A device-added event
 * yields no input event but opens the controller, without which SDL reports none of its sticks or
 * buttons.
 */
#include "platform/backend/sdl/sdl_events.h"

namespace hb::sdl {
namespace {

using namespace hb::input;

// Matches SDL's keycodes, not scancodes, so a letter follows the user's keyboard layout rather
// than the key's place on the board. Unlisted keys become Key::other instead of being dropped, so
// their presses still reach the caller.
Key key_of(SDL_Keycode k) {
  switch (k) {
    case SDLK_w: return Key::w;
    case SDLK_a: return Key::a;
    case SDLK_s: return Key::s;
    case SDLK_d: return Key::d;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return Key::shift;
    case SDLK_e: return Key::e;
    case SDLK_SPACE: return Key::space;
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_p: return Key::p;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::enter;
    case SDLK_BACKSPACE: return Key::backspace;
    case SDLK_b: return Key::b;
    case SDLK_c: return Key::c;
    case SDLK_f: return Key::f;
    case SDLK_g: return Key::g;
    case SDLK_h: return Key::h;
    case SDLK_i: return Key::i;
    case SDLK_j: return Key::j;
    case SDLK_k: return Key::k;
    case SDLK_l: return Key::l;
    case SDLK_m: return Key::m;
    case SDLK_n: return Key::n;
    case SDLK_o: return Key::o;
    case SDLK_q: return Key::q;
    case SDLK_r: return Key::r;
    case SDLK_t: return Key::t;
    case SDLK_u: return Key::u;
    case SDLK_v: return Key::v;
    case SDLK_x: return Key::x;
    case SDLK_y: return Key::y;
    case SDLK_z: return Key::z;
    case SDLK_TAB: return Key::tab;
    case SDLK_LCTRL: case SDLK_RCTRL: return Key::ctrl;
    case SDLK_LALT: case SDLK_RALT: return Key::alt;
    case SDLK_F1: return Key::f1;
    case SDLK_F3: return Key::f3;
    case SDLK_F11: return Key::f11;
    default: return Key::other;
  }
}

// Covers the two sticks only. SDL reports the triggers as axes too; they give nullopt here, and
// translate then drops the event.
std::optional<StickAxis> axis_of(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return StickAxis::left_x;
    case SDL_CONTROLLER_AXIS_LEFTY: return StickAxis::left_y;
    case SDL_CONTROLLER_AXIS_RIGHTX: return StickAxis::right_x;
    case SDL_CONTROLLER_AXIS_RIGHTY: return StickAxis::right_y;
    default: return std::nullopt;
  }
}

PadButton button_of(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::a;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::b;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::x;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::dpad_right;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::shoulder_left;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::shoulder_right;
    default: return PadButton::other;
  }
}

// Left and right buttons are followed; left is the usual pointer, right always looks.
std::optional<int> mouse_pointer(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return kMousePointer;
  if (button == SDL_BUTTON_RIGHT) return kMouseLookPointer;
  return std::nullopt;
}

}  // namespace

EventTranslator::~EventTranslator() {
  // Closing needs SDL's controller subsystem still running, and SdlWindow's destructor shuts that
  // down, so the translator has to be destroyed before the window.
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

std::optional<InputEvent> EventTranslator::translate(const SDL_Event& event, glm::vec2 window_size) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return KeyEvent{key_of(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0,
                      (event.key.keysym.mod & KMOD_SHIFT) != 0};
    case SDL_TEXTINPUT: return TextEvent{event.text.text};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return finger(event.tfinger, window_size);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return mouse_button(event.button);
    case SDL_MOUSEMOTION: return mouse_motion(event.motion);
    // For an added device, which holds a device index, the number SDL_GameControllerOpen takes,
    // and not the instance id that other controller events carry.
    case SDL_CONTROLLERDEVICEADDED: open_controller(event.cdevice.which); return std::nullopt;
    case SDL_CONTROLLERAXISMOTION:
      // Scales to about -1 to 1: 32767 becomes 1.0 and 16384 about 0.5. No dead zone is applied,
      // so a resting stick's small drift passes through.
      if (auto axis = axis_of(event.caxis.axis))
        return StickEvent{*axis, static_cast<float>(event.caxis.value) / 32767.0f};
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      return PadButtonEvent{button_of(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN};
    default: return std::nullopt;
  }
}

std::optional<InputEvent> EventTranslator::finger(const SDL_TouchFingerEvent& e, glm::vec2 window_size) {
  // SDL gives finger positions from 0 to 1: x = 0.25 in a window 800 wide becomes 200.
  const glm::vec2 at{e.x * window_size.x, e.y * window_size.y};
  auto it = fingers_.find(e.fingerId);
  if (e.type == SDL_FINGERDOWN) {
    // Small ids of our own, kept clear of the mouse's.
    if (it == fingers_.end()) it = fingers_.emplace(e.fingerId, next_finger_++ % kMousePointer).first;
    return PointerEvent{PointerPhase::down, it->second, at};
  }
  // A move or lift of a finger whose press was not seen is dropped, so neither comes out without a
  // down before it.
  if (it == fingers_.end()) return std::nullopt;
  // Copied out first, because erasing the entry below invalidates the iterator.
  const int id = it->second;
  if (e.type == SDL_FINGERUP) {
    fingers_.erase(it);
    return PointerEvent{PointerPhase::up, id, at};
  }
  return PointerEvent{PointerPhase::move, id, at};
}

std::optional<InputEvent> EventTranslator::mouse_button(const SDL_MouseButtonEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return std::nullopt;
  const std::optional<int> id = mouse_pointer(e.button);
  if (!id) return std::nullopt;
  // The left button's id gives a shift of 0 and so bit 1, the one mouse_motion tests. The ids must
  // not lie below kMousePointer, or the shift would be negative.
  const std::uint32_t bit = 1u << (*id - kMousePointer);
  const glm::vec2 at{static_cast<float>(e.x), static_cast<float>(e.y)};
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    mouse_buttons_ |= bit;
    return PointerEvent{PointerPhase::down, *id, at};
  }
  mouse_buttons_ &= ~bit;
  return PointerEvent{PointerPhase::up, *id, at};
}

std::optional<InputEvent> EventTranslator::mouse_motion(const SDL_MouseMotionEvent& e) {
  // Hovering with no followed button held produces nothing; motion counts only as a drag.
  if (e.which == SDL_TOUCH_MOUSEID || mouse_buttons_ == 0) return std::nullopt;
  // Both buttons held is rare; the left one's pointer carries the motion then.
  const int id = (mouse_buttons_ & 1u) ? kMousePointer : kMouseLookPointer;
  return PointerEvent{PointerPhase::move, id, {static_cast<float>(e.x), static_cast<float>(e.y)}};
}

void EventTranslator::open_controller(int device_index) {
  // Joysticks that SDL has no controller mapping for are passed over.
  if (!SDL_IsGameController(device_index)) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(device_index)) controllers_.push_back(c);
}

}  // namespace hb::sdl
