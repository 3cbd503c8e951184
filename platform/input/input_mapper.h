// From the player's events to what a frame asks of the game. Each finger and the mouse
// button is decided when it goes down: on a UI element that takes touches it belongs to the
// UI (buttons, the on-screen joystick) until it lifts; anywhere else it drags the view. So
// one thumb can hold the joystick while the other looks around and a third finger presses
// a button. Keys and the controller's left stick move, the right stick looks, and a few keys
// and buttons name actions. While a text field has the focus, keys type instead.
// May touch: nothing; the window applies the result (see player_input.h).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input_event.h"
#include "platform/input/player_settings.h"

namespace hb::input {

// Degrees the view turns per pixel of drag, and per second at full stick, at 100 percent.
inline constexpr float kLookDegreesPerPixel = 0.15f;
inline constexpr float kStickLookDegreesPerSecond = 150.0f;

// The keys and buttons named here are the defaults; the player's bindings move the
// remappable ones (see player_settings.h).
enum class Action {
  context,            // E, Space, controller A (when no button has the focus)
  run,                // Shift, controller X
  pause,              // Esc, P, controller Start
  toggle_settings,    // F1, controller Back
  toggle_debug,       // F3
  toggle_fullscreen,  // F11
  focus_next,         // Tab
  focus_previous,     // Shift+Tab
  focus_up,           // Up, d-pad up: only where nothing walks with the arrows
  focus_down,
  focus_left,
  focus_right,
  activate,           // Enter, controller A: the focused button, else the context action
};

// A key or button taken for a binding instead of doing what it does.
struct Captured {
  std::optional<Key> key;
  std::optional<PadButton> pad;
  bool cancelled = false;  // Esc or the controller's B: the binding stays as it was
};

struct UiPointer {
  PointerPhase phase = PointerPhase::down;
  int id = 0;
  glm::vec2 position{0.0f};
  friend bool operator==(const UiPointer&, const UiPointer&) = default;
};

struct FrameInput {
  glm::vec2 move{0.0f};  // x right, y forward, within the unit circle
  glm::vec2 look{0.0f};  // degrees: x turns right, y tilts up
  std::vector<UiPointer> ui_pointers;  // in the order they happened
  std::vector<Action> actions;
  std::string typed;
  int erased = 0;         // backspaces
  bool submitted = false;  // Enter (or Esc) while typing
  std::optional<Captured> captured;  // only while capture_next() was asked
};

class InputMapper {
 public:
  // Whether a point lies on a UI element that takes touches.
  using OverUi = std::function<bool(glm::vec2)>;
  explicit InputMapper(OverUi over_ui) : over_ui_(std::move(over_ui)) {}

  void set_settings(const PlayerSettings& settings) { settings_ = settings; }
  const PlayerSettings& settings() const { return settings_; }
  void set_typing(bool typing) { typing_ = typing; }
  // The next key or controller button pressed is handed over in FrameInput::captured and does
  // nothing else; the wait ends with it.
  void capture_next() { capturing_ = true; }
  void stop_capture() { capturing_ = false; }
  bool capturing() const { return capturing_; }

  void handle(const InputEvent& event);
  // What the events since the last call ask; the right stick turns for dt seconds.
  FrameInput take(float dt);

  // The window lost the focus or went to the background: nothing stays held.
  void release_all();

  bool looking_with(int pointer) const { return look_pointers_.contains(pointer); }
  bool ui_owns(int pointer) const { return ui_pointers_.contains(pointer); }

 private:
  void on(const KeyEvent& e);
  void on(const TextEvent& e);
  void on(const PointerEvent& e);
  void on(const StickEvent& e);
  void on(const PadButtonEvent& e);
  void add_look(glm::vec2 degrees);
  glm::vec2 key_move() const;
  bool capture(const KeyEvent& e);
  bool capture(const PadButtonEvent& e);
  glm::vec2 stick(glm::vec2 raw) const;

  OverUi over_ui_;
  PlayerSettings settings_;
  bool typing_ = false;
  bool capturing_ = false;
  FrameInput pending_;
  std::set<Key> held_keys_;
  std::map<int, glm::vec2> look_pointers_;  // last position of each dragging pointer
  std::set<int> ui_pointers_;
  glm::vec2 left_stick_{0.0f};
  glm::vec2 right_stick_{0.0f};
};

}  // namespace hb::input
