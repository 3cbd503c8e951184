/*
 * Turns a stream of input events into one FrameInput per call to take(). handle() sends each event
 * to the on() for its type, which either adds to pending_ at once (actions, typed text, UI
 * pointers, drag look) or updates state that outlives the frame: held keys, stick positions and
 * who owns each pointer. take() then works out movement and stick look from that held state, hands
 * pending_ out and starts a fresh one. Key and button presses are offered to capture() first, so a
 * press taken for a binding has no other effect.
 */
#include "platform/input/input_mapper.h"

#include <algorithm>
#include <optional>

namespace hb::input {
namespace {

bool is_arrow(Key k) { return k == Key::up || k == Key::down || k == Key::left || k == Key::right; }

bool is_move_action(BoundAction a) {
  return a == BoundAction::forward || a == BoundAction::back || a == BoundAction::left || a == BoundAction::right;
}

std::optional<Action> focus_action(Key k, bool shift) {
  switch (k) {
    case Key::up: return Action::focus_up;
    case Key::down: return Action::focus_down;
    case Key::left: return Action::focus_left;
    case Key::right: return Action::focus_right;
    case Key::tab: return shift ? Action::focus_previous : Action::focus_next;
    case Key::enter: return Action::activate;
    default: return std::nullopt;
  }
}

std::optional<Action> focus_action(PadButton b) {
  switch (b) {
    case PadButton::dpad_up: return Action::focus_up;
    case PadButton::dpad_down: return Action::focus_down;
    case PadButton::dpad_left: return Action::focus_left;
    case PadButton::dpad_right: return Action::focus_right;
    case PadButton::shoulder_left: return Action::focus_previous;
    case PadButton::shoulder_right: return Action::focus_next;
    default: return std::nullopt;
  }
}

// Anything but run and pause comes out as context, so the key path sorts out the movement actions
// before calling this.
Action action_of(BoundAction a) {
  switch (a) {
    case BoundAction::run: return Action::run;
    case BoundAction::pause: return Action::pause;
    default: return Action::context;
  }
}

std::optional<Action> window_action(const KeyEvent& e) {
  // Repeats are dropped so that holding F11 switches fullscreen once, not back and forth.
  if (!e.down || e.repeat) return std::nullopt;
  switch (e.key) {
    case Key::f1: return Action::toggle_settings;
    case Key::f3: return Action::toggle_debug;
    case Key::f11: return Action::toggle_fullscreen;
    default: return std::nullopt;
  }
}

// Only longer vectors are scaled, so a gentle stick push keeps its strength and a zero vector is
// never divided: (3, 4) becomes (0.6, 0.8), while (0.3, 0) stays.
glm::vec2 within_unit_circle(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

void InputMapper::handle(const InputEvent& event) {
  std::visit([this](const auto& e) { on(e); }, event);
}

// True means the press was used up and the caller must stop. Releases and repeats return false and
// carry on through on(), leaving the wait open.
bool InputMapper::capture(const KeyEvent& e) {
  if (!capturing_ || !e.down || e.repeat) return false;
  if (e.key == Key::escape) {
    pending_.captured = Captured{std::nullopt, std::nullopt, true};
  } else if (bindable(e.key)) {
    pending_.captured = Captured{e.key, std::nullopt, false};
  } else {
    return false;  // Tab, the arrows and the window's keys still work while waiting
  }
  capturing_ = false;
  return true;
}

bool InputMapper::capture(const PadButtonEvent& e) {
  if (!capturing_ || !e.down) return false;
  // B cancels only while no action is bound to it; once one is, B goes through the bindable() test
  // like the other buttons.
  if (e.button == PadButton::b && settings_.bindings.action_of(PadButton::b) == std::nullopt) {
    pending_.captured = Captured{std::nullopt, std::nullopt, true};
  } else if (bindable(e.button)) {
    pending_.captured = Captured{std::nullopt, e.button, false};
  } else {
    return false;
  }
  capturing_ = false;
  return true;
}

void InputMapper::on(const KeyEvent& e) {
  if (capture(e)) return;
  // Window keys work whatever has the focus.
  if (const std::optional<Action> window = window_action(e)) {
    pending_.actions.push_back(*window);
    return;
  }
  if (typing_) {
    if (!e.down) return;
    if (e.key == Key::backspace) ++pending_.erased;
    if (e.key == Key::enter || e.key == Key::escape) pending_.submitted = true;
    return;
  }
  const std::optional<BoundAction> bound = settings_.bindings.action_of(e.key);
  // The keys themselves are kept, not directions; key_move() looks up the bindings at each take().
  // Repeats do no harm, since a set holds a key once.
  if (is_arrow(e.key) || (bound && is_move_action(*bound))) {
    if (e.down) held_keys_.insert(e.key);
    else held_keys_.erase(e.key);
  }
  if (!e.down) return;
  // Holding an arrow walks the focus on, as a held key types on.
  if (const std::optional<Action> focus = focus_action(e.key, e.shift)) {
    // Enter is the exception: its repeats are swallowed, so holding it activates once. An arrow
    // press has already joined held_keys_, so it yields both movement and a focus action.
    if (!e.repeat || e.key != Key::enter) pending_.actions.push_back(*focus);
    return;
  }
  if (e.repeat) return;
  // Space and Escape are tested before the bindings, so their meaning here is fixed. Movement keys
  // add no action, as they work through held_keys_.
  if (e.key == Key::space) pending_.actions.push_back(Action::context);
  else if (e.key == Key::escape) pending_.actions.push_back(Action::pause);
  else if (bound && !is_move_action(*bound)) pending_.actions.push_back(action_of(*bound));
}

void InputMapper::on(const TextEvent& e) {
  if (typing_) pending_.typed += e.text;
}

void InputMapper::on(const PointerEvent& e) {
  switch (e.phase) {
    case PointerPhase::down:
      // A pointer that never lifted (a lost event) starts afresh.
      look_pointers_.erase(e.id);
      ui_pointers_.erase(e.id);
      // Ownership is settled here and kept until the pointer lifts, even if it slides on or off
      // the UI. With no over_ui_ callback, every pointer drags the view.
      if (e.id != kMouseLookPointer && over_ui_ && over_ui_(e.position)) {
        ui_pointers_.insert(e.id);
        pending_.ui_pointers.push_back({PointerPhase::down, e.id, e.position});
      } else {
        look_pointers_[e.id] = e.position;
      }
      return;
    case PointerPhase::move:
      if (ui_pointers_.contains(e.id)) {
        pending_.ui_pointers.push_back({PointerPhase::move, e.id, e.position});
      } else if (auto it = look_pointers_.find(e.id); it != look_pointers_.end()) {
        // Measured from the last position, which then moves along, so each stretch of a drag
        // counts once. Dragging from (100, 100) to (120, 90) gives (20, -10), which is 3 degrees
        // right and 1.5 up before the player's settings.
        const glm::vec2 delta = e.position - it->second;
        it->second = e.position;
        // Dragging up looks up: the screen's y runs down.
        add_look(glm::vec2{delta.x, -delta.y} * kLookDegreesPerPixel);
      }
      return;
    case PointerPhase::up:
      // A pointer in neither collection, such as one dropped by release_all(), lifts without a
      // report.
      if (ui_pointers_.erase(e.id)) pending_.ui_pointers.push_back({PointerPhase::up, e.id, e.position});
      look_pointers_.erase(e.id);
      return;
  }
}

void InputMapper::on(const StickEvent& e) {
  // The position is stored, not added up, so it holds through frames without stick events until a
  // new value or release_all() changes it.
  const float v = std::clamp(e.value, -1.0f, 1.0f);
  switch (e.axis) {
    case StickAxis::left_x: left_stick_.x = v; break;
    case StickAxis::left_y: left_stick_.y = -v; break;  // pushed away reports negative
    case StickAxis::right_x: right_stick_.x = v; break;
    case StickAxis::right_y: right_stick_.y = -v; break;
  }
}

void InputMapper::on(const PadButtonEvent& e) {
  if (capture(e)) return;
  if (!e.down) return;
  if (e.button == PadButton::back) {
    pending_.actions.push_back(Action::toggle_settings);
  } else if (const std::optional<Action> focus = focus_action(e.button)) {
    pending_.actions.push_back(*focus);
  } else if (const std::optional<BoundAction> bound = settings_.bindings.action_of(e.button)) {
    // The context button presses whatever has the focus, so menus need no other button.
    pending_.actions.push_back(*bound == BoundAction::context ? Action::activate : action_of(*bound));
  }
}

// Drags and the right stick both pass through here, so the player's scale and inversion apply to
// each exactly once.
void InputMapper::add_look(glm::vec2 degrees) {
  degrees *= settings_.look_scale();
  if (settings_.look_invert) degrees.y = -degrees.y;
  pending_.look += degrees;
}

glm::vec2 InputMapper::key_move() const {
  const Bindings& b = settings_.bindings;
  glm::vec2 v{0.0f};
  for (Key k : held_keys_) {
    if (k == b.key(BoundAction::forward) || k == Key::up) v.y += 1.0f;
    if (k == b.key(BoundAction::back) || k == Key::down) v.y -= 1.0f;
    if (k == b.key(BoundAction::right) || k == Key::right) v.x += 1.0f;
    if (k == b.key(BoundAction::left) || k == Key::left) v.x -= 1.0f;
  }
  // W and Up together are still one step forward.
  v = glm::clamp(v, glm::vec2{-1.0f}, glm::vec2{1.0f});
  // Opposite keys cancel to zero, which must skip normalize() because it would divide by zero.
  // Forward and right together give (1, 1), shortened to about (0.71, 0.71), so diagonals are no
  // faster.
  return glm::length(v) > 0.0f ? glm::normalize(v) : v;
}

// A radial dead zone, rescaled so the stick's travel past it still spans 0..1.
glm::vec2 InputMapper::stick(glm::vec2 raw) const {
  const float length = glm::length(raw);
  const float dead = settings_.dead_zone_fraction();
  // Also catches a centred stick when the dead zone is zero, which keeps the division by length
  // below valid.
  if (length <= dead) return glm::vec2{0.0f};
  // With a dead zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap is for corners,
  // where both axes at 1 make a length of about 1.41.
  const float scaled = std::min(1.0f, (length - dead) / (1.0f - dead));
  return raw / length * scaled;
}

// Meant to be called once per frame, as each call adds dt seconds of stick turning: full stick for
// 0.1 seconds is 15 degrees at 100 percent. A left stick past its dead zone replaces the keys
// rather than adding to them.
FrameInput InputMapper::take(float dt) {
  const glm::vec2 pad_move = stick(left_stick_);
  pending_.move = within_unit_circle(glm::length(pad_move) > 0.0f ? pad_move : key_move());
  add_look(stick(right_stick_) * kStickLookDegreesPerSecond * std::max(0.0f, dt));
  FrameInput out = std::move(pending_);
  // Moving from pending_ leaves its plain numbers, such as look and erased, as they were, so
  // without this reset they would count again next frame.
  pending_ = FrameInput{};
  return out;
}

// Actions, text and look already gathered stay in pending_ for the next take(). A finger still
// down is ignored until it is pressed again.
void InputMapper::release_all() {
  held_keys_.clear();
  left_stick_ = right_stick_ = glm::vec2{0.0f};
  look_pointers_.clear();
  // The UI's fingers lift where they are, so a held button lets go without clicking.
  for (int id : ui_pointers_) pending_.ui_pointers.push_back({PointerPhase::up, id, glm::vec2{-1.0f}});
  ui_pointers_.clear();
}

}  // namespace hb::input
