#include "platform/input/input_mapper.h"

#include <algorithm>
#include <optional>

namespace hb::input {
namespace {

bool is_move_key(Key k) {
  switch (k) {
    case Key::w: case Key::a: case Key::s: case Key::d:
    case Key::up: case Key::down: case Key::left: case Key::right: return true;
    default: return false;
  }
}

std::optional<Action> window_action(const KeyEvent& e) {
  if (!e.down || e.repeat) return std::nullopt;
  switch (e.key) {
    case Key::f1: return Action::toggle_settings;
    case Key::f3: return Action::toggle_debug;
    case Key::f11: return Action::toggle_fullscreen;
    default: return std::nullopt;
  }
}

glm::vec2 within_unit_circle(glm::vec2 v) {
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

void InputMapper::handle(const InputEvent& event) {
  std::visit([this](const auto& e) { on(e); }, event);
}

void InputMapper::on(const KeyEvent& e) {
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
  if (is_move_key(e.key)) {
    if (e.down) held_keys_.insert(e.key);
    else held_keys_.erase(e.key);
    return;
  }
  if (!e.down || e.repeat) return;
  switch (e.key) {
    case Key::e: case Key::space: pending_.actions.push_back(Action::context); break;
    case Key::shift: pending_.actions.push_back(Action::run); break;
    case Key::escape: case Key::p: pending_.actions.push_back(Action::pause); break;
    default: break;
  }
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
        const glm::vec2 delta = e.position - it->second;
        it->second = e.position;
        // Dragging up looks up: the screen's y runs down.
        add_look(glm::vec2{delta.x, -delta.y} * kLookDegreesPerPixel);
      }
      return;
    case PointerPhase::up:
      if (ui_pointers_.erase(e.id)) pending_.ui_pointers.push_back({PointerPhase::up, e.id, e.position});
      look_pointers_.erase(e.id);
      return;
  }
}

void InputMapper::on(const StickEvent& e) {
  const float v = std::clamp(e.value, -1.0f, 1.0f);
  switch (e.axis) {
    case StickAxis::left_x: left_stick_.x = v; break;
    case StickAxis::left_y: left_stick_.y = -v; break;  // pushed away reports negative
    case StickAxis::right_x: right_stick_.x = v; break;
    case StickAxis::right_y: right_stick_.y = -v; break;
  }
}

void InputMapper::on(const PadButtonEvent& e) {
  if (!e.down) return;
  switch (e.button) {
    case PadButton::a: pending_.actions.push_back(Action::context); break;
    case PadButton::x: pending_.actions.push_back(Action::run); break;
    case PadButton::start: pending_.actions.push_back(Action::pause); break;
    case PadButton::back: pending_.actions.push_back(Action::toggle_settings); break;
    default: break;
  }
}

void InputMapper::add_look(glm::vec2 degrees) {
  degrees *= settings_.look_scale();
  if (settings_.look_invert) degrees.y = -degrees.y;
  pending_.look += degrees;
}

glm::vec2 InputMapper::key_move() const {
  glm::vec2 v{0.0f};
  for (Key k : held_keys_) {
    if (k == Key::w || k == Key::up) v.y += 1.0f;
    if (k == Key::s || k == Key::down) v.y -= 1.0f;
    if (k == Key::d || k == Key::right) v.x += 1.0f;
    if (k == Key::a || k == Key::left) v.x -= 1.0f;
  }
  // W and Up together are still one step forward.
  v = glm::clamp(v, glm::vec2{-1.0f}, glm::vec2{1.0f});
  return glm::length(v) > 0.0f ? glm::normalize(v) : v;
}

// A radial dead zone, rescaled so the stick's travel past it still spans 0..1.
glm::vec2 InputMapper::stick(glm::vec2 raw) const {
  const float length = glm::length(raw);
  if (length <= kStickDeadZone) return glm::vec2{0.0f};
  const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
  return raw / length * scaled;
}

FrameInput InputMapper::take(float dt) {
  const glm::vec2 pad_move = stick(left_stick_);
  pending_.move = within_unit_circle(glm::length(pad_move) > 0.0f ? pad_move : key_move());
  add_look(stick(right_stick_) * kStickLookDegreesPerSecond * std::max(0.0f, dt));
  FrameInput out = std::move(pending_);
  pending_ = FrameInput{};
  return out;
}

void InputMapper::release_all() {
  held_keys_.clear();
  left_stick_ = right_stick_ = glm::vec2{0.0f};
  look_pointers_.clear();
  // The UI's fingers lift where they are, so a held button lets go without clicking.
  for (int id : ui_pointers_) pending_.ui_pointers.push_back({PointerPhase::up, id, glm::vec2{-1.0f}});
  ui_pointers_.clear();
}

}  // namespace hb::input
