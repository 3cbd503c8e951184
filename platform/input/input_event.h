// What the player does, as the window's backend hands it over: keys, typed text, fingers
// and the mouse (one pointer type with an id each), the game controller's sticks and
// buttons. These are ours, not SDL's, so the mapping from events to game actions is tested
// with plain lists of them. Positions are in window pixels, origin top-left, y down.
// May touch: nothing.
#pragma once

#include <string>
#include <variant>

#include <glm/glm.hpp>

namespace hb::input {

enum class Key {
  other,
  w, a, s, d,
  up, down, left, right,
  shift, e, space, escape, p,
  enter, backspace,
  f1, f3, f11,
  // The rest of the letters and a few more, so that every action can be moved to a key the
  // player likes.
  b, c, f, g, h, i, j, k, l, m, n, o, q, r, t, u, v, x, y, z,
  tab, ctrl, alt,
};

struct KeyEvent {
  Key key = Key::other;
  bool down = true;
  bool repeat = false;  // held down: the system repeats it
  bool shift = false;   // Shift is held (Shift+Tab moves the focus back)
};

struct TextEvent {
  std::string text;  // UTF-8
};

enum class PointerPhase { down, move, up };

// The mouse's left button is the pointer kMousePointer and its right button
// kMouseLookPointer, which always drags the view; fingers have ids of their own below both.
inline constexpr int kMousePointer = 1000;
inline constexpr int kMouseLookPointer = 1001;

struct PointerEvent {
  PointerPhase phase = PointerPhase::down;
  int id = kMousePointer;
  glm::vec2 position{0.0f};
};

enum class StickAxis { left_x, left_y, right_x, right_y };

struct StickEvent {
  StickAxis axis = StickAxis::left_x;
  float value = 0.0f;  // -1..1; y axes positive downwards, as controllers report them
};

enum class PadButton { a, b, x, y, start, back, dpad_up, dpad_down, dpad_left, dpad_right, shoulder_left, shoulder_right, other };

struct PadButtonEvent {
  PadButton button = PadButton::a;
  bool down = true;
};

using InputEvent = std::variant<KeyEvent, TextEvent, PointerEvent, StickEvent, PadButtonEvent>;

}  // namespace hb::input
