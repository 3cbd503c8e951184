#include "platform/input/player_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/key_shortcut.h"
#include "platform/packages/joystick.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_system.h"
#include "platform/core/world.h"

namespace hb {
namespace {

using input::Action;

bool is_below(const Object& object, const Object& ancestor) {
  for (const Object* o = object.parent(); o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

// The player's head: the main camera when it rides on the player, else a child named
// "MainCamera".
Object* head_of(const World& world, const Object& player) {
  if (const Camera* main = main_camera(world); main && is_below(main->object(), player)) return &main->object();
  return player.find_descendant(kMainCameraName);
}

// Degrees below level of a rotation's forward (+Z); the game's +X pitch tilts it down.
float pitch_down_degrees(const glm::quat& rotation) {
  const glm::vec3 f = rotation * glm::vec3{0.0f, 0.0f, 1.0f};
  return glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f)));
}

// How far to tilt about the local X axis so the view ends up tilted up by `up` degrees, as
// far as the limits allow.
float clamped_tilt(const glm::quat& rotation, float up) {
  const float now = pitch_down_degrees(rotation);
  const float wanted = std::clamp(now - up, -kMaxPitchDegrees, kMaxPitchDegrees);
  return wanted - now;
}

void turn_free_camera(Transform& t, glm::vec2 degrees) {
  const glm::quat yawed = glm::angleAxis(glm::radians(degrees.x), glm::vec3{0, 1, 0}) * t.rotation();
  const float tilt = clamped_tilt(yawed, degrees.y);
  t.set_rotation(yawed * glm::angleAxis(glm::radians(tilt), glm::vec3{1, 0, 0}));
}

glm::vec2 focus_direction(Action a) {
  switch (a) {
    case Action::focus_up: return {0.0f, -1.0f};
    case Action::focus_down: return {0.0f, 1.0f};
    case Action::focus_left: return {-1.0f, 0.0f};
    default: return {1.0f, 0.0f};
  }
}

bool walking_joystick(const World& world) {
  const Joystick* joystick = world.find_first<Joystick>();
  return joystick && joystick->enabled() && joystick->activated();
}

}  // namespace

void apply_look(World& world, glm::vec2 degrees) {
  if (degrees == glm::vec2{0.0f}) return;
  Object* player = world.find_with_tag("Player");
  if (!player) {
    if (Camera* camera = view_camera(world)) turn_free_camera(camera->transform(), degrees);
    return;
  }
  Transform& body = player->transform();
  body.local_rotation = glm::angleAxis(glm::radians(degrees.x), glm::vec3{0, 1, 0}) * body.local_rotation;
  if (Object* head = head_of(world, *player)) {
    Transform& t = head->transform();
    const float tilt = clamped_tilt(t.local_rotation, degrees.y);
    t.local_rotation = t.local_rotation * glm::angleAxis(glm::radians(tilt), glm::vec3{1, 0, 0});
  }
}

std::vector<Action> PlayerInput::apply(World& world, const input::FrameInput& in, float dt) {
  route_ui(world, in);
  move(world, in.move, dt);
  apply_look(world, in.look);
  std::vector<Action> left;
  for (Action a : in.actions) {
    if (!focus(world, a)) left.push_back(a);
  }
  return left;
}

// Whether the action was the game's (a shortcut or the focus) rather than the window's.
bool PlayerInput::focus(World& world, Action a) {
  ui::UiFocus* f = world.service<ui::UiFocus>();
  switch (a) {
    case Action::context: press_shortcut(world, ShortcutAction::context); return true;
    case Action::run: press_shortcut(world, ShortcutAction::run); return true;
    case Action::pause: press_shortcut(world, ShortcutAction::pause); return true;
    case Action::activate:
      if (!f || !f->activate(world)) press_shortcut(world, ShortcutAction::context);
      return true;
    case Action::focus_next:
    case Action::focus_previous:
      if (f) f->step(world, a == Action::focus_next ? 1 : -1);
      return true;
    case Action::focus_up:
    case Action::focus_down:
    case Action::focus_left:
    case Action::focus_right:
      // While the arrows walk the player they do not also wander over the HUD.
      if (f && !walking_joystick(world)) f->move(world, focus_direction(a));
      return true;
    default: return false;
  }
}

void PlayerInput::route_ui(World& world, const input::FrameInput& in) {
  ui::UiSystem* ui = world.service<ui::UiSystem>();
  if (!ui) return;
  for (const input::UiPointer& p : in.ui_pointers) {
    switch (p.phase) {
      case input::PointerPhase::down: ui->pointer_down(p.position, p.id); break;
      case input::PointerPhase::move: ui->pointer_move(p.position, p.id); break;
      case input::PointerPhase::up: ui->pointer_up(p.position, p.id); break;
    }
  }
  if (!in.typed.empty()) ui->type_text(in.typed);
  for (int i = 0; i < in.erased; ++i) ui->erase_last();
  if (in.submitted) ui->submit();
}

void PlayerInput::move(World& world, glm::vec2 move, float dt) {
  Joystick* joystick = world.find_first<Joystick>();
  if (!joystick) {
    keyboard_joystick_ = nullptr;
    if (move == glm::vec2{0.0f} || world.find_with_tag("Player")) return;
    if (Camera* camera = view_camera(world)) {
      Transform& t = camera->transform();
      t.translate((t.forward() * move.y + t.right() * move.x) * kFreeCameraSpeed * dt);
    }
    return;
  }
  if (move != glm::vec2{0.0f}) {
    // A thumb already on the joystick keeps it; the keys wait their turn.
    if (joystick->held() && keyboard_joystick_.get() != joystick) return;
    joystick->hold(move);
    keyboard_joystick_ = joystick;
  } else if (Joystick* held = keyboard_joystick_.get()) {
    held->release();
    keyboard_joystick_ = nullptr;
  }
}

}  // namespace hb
