/*
 * Turns pointer positions into a stick vector, and that vector into movement of a character.
 * pointer_down and pointer_drag scale the point by the rect and pass it to hold, which stores it;
 * update reads it, hands world_velocity to the mover and runs on_move. moving_ links the two
 * callback lists, so however a movement stops, on_move_end follows it once.
 */
#include "platform/packages/joystick.h"

#include "platform/input/player_settings.h"
#include "platform/services/prefs.h"

#include <algorithm>
#include <cmath>

namespace hb {
namespace {

glm::vec2 within_unit_circle(glm::vec2 v) {
  // Clamping first makes an infinite axis finite before the division. {3, 1} becomes {1, 1}, then
  // about {0.71, 0.71}.
  v = glm::clamp(v, glm::vec2{-1.0f}, glm::vec2{1.0f});
  const float length = glm::length(v);
  return length > 1.0f ? v / length : v;
}

}  // namespace

glm::vec2 joystick_input_at(glm::vec2 point, const ui::ScreenRect& rect) {
  return joystick_input_at(point, rect, rect.center());
}

glm::vec2 joystick_input_at(glm::vec2 point, const ui::ScreenRect& rect, glm::vec2 centre) {
  const glm::vec2 half = rect.size() * 0.5f;
  // An empty rect reads as a centred stick instead of dividing by zero.
  if (half.x <= 0 || half.y <= 0) return glm::vec2{0.0f};
  const glm::vec2 d = (point - centre) / half;
  return within_unit_circle({d.x, -d.y});  // the screen's y runs down, the stick's forward up
}

void Joystick::hold(glm::vec2 input) {
  // A NaN would survive the clamp and reach the mover, so the last good input stays.
  if (!activated_ || std::isnan(input.x) || std::isnan(input.y)) return;
  input_ = within_unit_circle(input);
  held_ = true;
}

void Joystick::release() {
  held_ = false;
  centre_.reset();
  input_ = glm::vec2{0.0f};
  end_movement();
}

void Joystick::set_activated(bool activated) {
  if (!activated) release();
  activated_ = activated;
}

glm::vec3 Joystick::world_velocity() const {
  const CharacterMover* mover = character.get();
  if (!mover || input_ == glm::vec2{0.0f}) return glm::vec3{0.0f};
  const Transform& t = mover->transform();
  glm::vec3 forward = t.forward();
  forward.y = 0;
  if (glm::length(forward) < 1e-4f) {
    // Facing straight up or down: the right axis still knows the yaw.
    const glm::vec3 right = t.right();
    // Inverse of the right axis built below: right {1, 0, 0} gives forward {0, 0, 1}.
    forward = {-right.z, 0.0f, right.x};
  }
  forward = glm::normalize(forward);
  const glm::vec3 right{forward.z, 0.0f, -forward.x};
  return forward * (input_.y * forward_speed) + right * (input_.x * side_speed);
}

void Joystick::update() {
  if (!activated_ || !held_ || input_ == glm::vec2{0.0f}) {
    end_movement();
    return;
  }
  if (CharacterMover* mover = character.get()) mover->set_move_input(world_velocity());
  // Set before the calls, so a release made inside on_move still runs on_move_end.
  moving_ = true;
  invoke_all(on_move);
}

void Joystick::on_disable() {
  if (object().pending_destroy()) {
    // Going away with its scene: nothing is left to tell.
    held_ = false;
    moving_ = false;
    input_ = glm::vec2{0.0f};
    return;
  }
  release();
}

void Joystick::pointer_down(glm::vec2 point, const ui::ScreenRect& rect) {
  // Read at each touch, so the setting applies from the next one.
  const bool floating = world().prefs().get_int(kFloatingJoystickKey, 0) != 0;
  centre_.reset();
  if (floating && activated_) centre_ = point;
  hold(joystick_input_at(point, rect, centre_.value_or(rect.center())));
}

void Joystick::pointer_drag(glm::vec2 point, const ui::ScreenRect& rect) {
  // A drag that continues after release or switching off must not start the stick again.
  if (held_) hold(joystick_input_at(point, rect, centre_.value_or(rect.center())));
}

void Joystick::end_movement() {
  if (!moving_) return;
  moving_ = false;
  invoke_all(on_move_end);
}

}  // namespace hb
