// The scenario runner's raw input: keys, controller buttons and sticks, mouse drags and
// fingers go through the player's controls exactly as the window's events do, so the
// bindings, the look settings, the dead zone, the joystick's placing and the focus all
// apply; and the expectations that check what they did: the focus, a source's volume as the
// output hears it, where the player looks, and the joystick's position.
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "app/sim_runner.h"
#include "platform/audio/audio_service.h"
#include "platform/input/player_settings.h"
#include "platform/packages/joystick.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_focus.h"

namespace hb::app::sim {
namespace {

using namespace hb::input;

std::string quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

KeyEvent key_event(const std::string& name, bool down) {
  const bool shift = name.starts_with("Shift+");
  const std::string bare = shift ? name.substr(6) : name;
  const std::optional<input::Key> key = key_named(bare);
  if (!key) throw StepError{"no key is called " + quote(bare) + " (W, E, Space, Shift, Tab, Enter, Esc, Up, F, ...)"};
  return KeyEvent{*key, down, false, shift};
}

PadButton pad_button(const std::string& name) {
  const std::optional<PadButton> b = pad_button_named(name);
  if (!b) throw StepError{"no controller button is called " + quote(name) + " (A, B, X, Y, Start, Back, Up, Down, Left, Right, LB, RB)"};
  return *b;
}

// The yaw (about the vertical, 0 along +Z, positive towards +X) and pitch (positive looking
// up) of an object's forward, in degrees.
glm::vec2 heading_of(const Object& object) {
  const glm::vec3 f = object.transform().rotation() * glm::vec3{0.0f, 0.0f, 1.0f};
  return {glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)))};
}

float angle_gap(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return std::abs(d);
}

}  // namespace

void Runner::hold_frames(double seconds) {
  engine_.frames(static_cast<int>(std::max<long long>(1, frames_for(seconds, engine_.frame_time()))));
}

Runner::Result Runner::run_step(const InputStep& step) {
  PlayerControls& controls = engine_.controls();
  switch (step.kind) {
    case InputStep::Kind::key:
      controls.handle(key_event(step.name, true));
      hold_frames(step.seconds);
      controls.handle(key_event(step.name, false));
      break;
    case InputStep::Kind::pad:
      controls.handle(PadButtonEvent{pad_button(step.name), true});
      engine_.frames(1);
      controls.handle(PadButtonEvent{pad_button(step.name), false});
      break;
    case InputStep::Kind::drag: {
      // The right mouse button always looks, wherever it lands.
      const glm::vec2 from{200.0f, 200.0f};
      controls.handle(PointerEvent{PointerPhase::down, kMouseLookPointer, from});
      controls.handle(PointerEvent{PointerPhase::move, kMouseLookPointer, from + glm::vec2{step.x, step.y}});
      controls.handle(PointerEvent{PointerPhase::up, kMouseLookPointer, from + glm::vec2{step.x, step.y}});
      break;
    }
    case InputStep::Kind::stick: {
      // The stick stays where it was pushed, as a resting thumb leaves it, until pushed
      // again ("input stick left 0 0 0" lets go). Controllers report y positive downwards.
      const bool left = step.name == "left";
      controls.handle(StickEvent{left ? StickAxis::left_x : StickAxis::right_x, step.x});
      controls.handle(StickEvent{left ? StickAxis::left_y : StickAxis::right_y, -step.y});
      hold_frames(step.seconds);
      return Result::done();
    }
    case InputStep::Kind::finger: {
      // The finger stays down until `input lift`, so what it holds can be checked.
      const glm::vec2 at{step.x, step.y};
      finger_at_ = at + glm::vec2{step.dx, step.dy};
      controls.handle(PointerEvent{PointerPhase::down, kSimFinger, at});
      engine_.frames(1);
      controls.handle(PointerEvent{PointerPhase::move, kSimFinger, *finger_at_});
      hold_frames(step.seconds);
      return Result::done();
    }
    case InputStep::Kind::lift:
      if (!finger_at_) throw StepError{"no finger is down (input finger puts one down)"};
      controls.handle(PointerEvent{PointerPhase::up, kSimFinger, *finger_at_});
      finger_at_.reset();
      break;
  }
  // The release is read at the next frame, as in the window.
  engine_.frames(1);
  return Result::done();
}

Runner::Result Runner::run_step(const ExpectInput& step) {
  World& world = engine_.world();
  switch (step.kind) {
    case ExpectInput::Kind::focus: {
      const ui::UiFocus* focus = world.service<ui::UiFocus>();
      const Object* focused = focus ? focus->focused(world) : nullptr;
      const std::string found = focused ? focused->path() : "none";
      if (step.path == "none") return Result::check(!focused, found);
      const Object* wanted = find_by_path(world, step.path);
      if (!wanted) throw StepError{"no object at path " + quote(step.path)};
      return Result::check(focused == wanted, found);
    }
    case ExpectInput::Kind::volume: {
      Object* object = find_by_path(world, step.path);
      if (!object) throw StepError{"no object at path " + quote(step.path)};
      const AudioSource* source = object->get_component<AudioSource>();
      if (!source) throw StepError{"object " + quote(step.path) + " has no AudioSource"};
      const Audio* audio = world.service<Audio>();
      if (!audio) throw StepError{"this run has no audio service"};
      if (!source->clip) throw StepError{"the AudioSource on " + quote(step.path) + " has no clip"};
      const float v = audio->mixed_volume(*source, *source->clip);
      return Result::check(std::abs(v - step.x) < 1e-3f, number(v));
    }
    case ExpectInput::Kind::yaw:
    case ExpectInput::Kind::pitch: {
      Object* object = find_by_path(world, step.path);
      if (!object) throw StepError{"no object at path " + quote(step.path)};
      const glm::vec2 h = heading_of(*object);
      const float v = step.kind == ExpectInput::Kind::yaw ? h.x : h.y;
      return Result::check(angle_gap(v, step.x) < 0.5f, number(v));
    }
    case ExpectInput::Kind::caption:
    case ExpectInput::Kind::warning: {
      const Audio* audio = world.service<Audio>();
      if (!audio) throw StepError{"this run has no audio service"};
      std::string found;
      bool ok = false;
      for (const HeardCaption& c : audio->heard_captions()) {
        found += (found.empty() ? "" : ", ") + quote(c.text) + (c.warning ? " (warning)" : "");
        ok = ok || (c.text == step.path && (step.kind == ExpectInput::Kind::caption || c.warning));
      }
      return Result::check(ok, found.empty() ? "no caption" : found);
    }
    case ExpectInput::Kind::joystick: {
      const Joystick* joystick = world.find_first<Joystick>();
      if (!joystick) throw StepError{"no active Joystick in the scene"};
      const glm::vec2 v = joystick->input();
      return Result::check(glm::length(v - glm::vec2{step.x, step.y}) < 0.05f, number(v.x) + " " + number(v.y));
    }
  }
  return Result::done();
}

}  // namespace hb::app::sim
