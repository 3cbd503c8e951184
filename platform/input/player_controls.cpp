/*
 * Drives the input mapper from the world's current state. Both event handling and the frame step
 * first refresh the mapper with the stored settings, whether a text field has focus and whether a
 * binding is awaited. The step then drains the mapper, stores a captured press as a binding and
 * passes the frame's input on to the world.
 */
#include "platform/input/player_controls.h"

#include "platform/core/world.h"
#include "platform/input/binding_capture.h"
#include "platform/ui/ui_system.h"

namespace hb {

PlayerControls::PlayerControls(World& world)
    : world_(world), mapper_([&world](glm::vec2 p) {
        const ui::UiSystem* ui = world.service<ui::UiSystem>();
        return ui && ui->hit_test(p) != nullptr;
      }) {
  install_binding_capture(world);
  refresh();
}

void PlayerControls::refresh() {
  mapper_.set_settings(load_player_settings(world_.prefs(), told_));
  const ui::UiSystem* ui = world_.service<ui::UiSystem>();
  mapper_.set_typing(ui && ui->focused_field());
  const BindingCapture* capture = world_.service<BindingCapture>();
  const bool waiting = capture && capture->waiting();
  // Acts only when the two sides disagree, so a wait lasting many frames starts one capture, and a
  // withdrawn request stops it.
  if (waiting && !mapper_.capturing()) mapper_.capture_next();
  if (!waiting && mapper_.capturing()) mapper_.stop_capture();
}

void PlayerControls::handle(const input::InputEvent& event) {
  // A request made since the last frame (a button pressed between frames) must see this press.
  refresh();
  mapper_.handle(event);
}

std::vector<input::Action> PlayerControls::step(float dt) {
  refresh();
  input::FrameInput in = mapper_.take(dt);
  if (in.captured) take_binding(*in.captured);
  return player_input_.apply(world_, in, dt);
}

void PlayerControls::take_binding(const input::Captured& captured) {
  BindingCapture* capture = world_.service<BindingCapture>();
  if (!capture || !capture->waiting()) return;
  // Copied out before cancel() ends the wait.
  const BoundAction action = *capture->waiting();
  capture->cancel();
  if (captured.cancelled) return;
  PlayerSettings s = load_player_settings(world_.prefs(), told_);
  const bool bound = captured.key ? s.bindings.bind(action, *captured.key)
                                  : captured.pad && s.bindings.bind(action, *captured.pad);
  if (bound) save_player_settings(world_.prefs(), s);
  // Hands over the new bindings now instead of at the next refresh.
  mapper_.set_settings(s);
}

}  // namespace hb
