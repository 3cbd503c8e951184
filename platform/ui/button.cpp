/*
 * Runs a button's bound calls and chooses its look. click tells the world's ClickListener, if
 * there is one, and then invokes on_click; the colour and sprite both follow visual_state, so they
 * cannot disagree.
 */
#include "platform/ui/button.h"

#include "platform/ui/click_listener.h"

namespace hb::ui {

void Button::click() {
  if (!can_click()) return;
  // Heard before the calls run: a call may load a scene or take the button away.
  if (auto* listener = world().service<ClickListener>()) listener->clicked(*this);
  invoke_all(on_click);
}

ButtonState Button::visual_state() const {
  // Tested before held_, so a button switched off under a finger shows as disabled, not pressed.
  if (!interactable) return ButtonState::disabled;
  return held_ ? ButtonState::pressed : ButtonState::normal;
}

Color Button::state_color() const {
  switch (visual_state()) {
    case ButtonState::normal: return normal_color;
    case ButtonState::pressed: return pressed_color;
    case ButtonState::disabled: return disabled_color;
  }
  return normal_color;
}

std::shared_ptr<const Sprite> Button::state_sprite() const {
  switch (visual_state()) {
    // Null tells the renderer to keep the image's own sprite.
    case ButtonState::normal: return nullptr;
    case ButtonState::pressed: return pressed_sprite;
    case ButtonState::disabled: return disabled_sprite;
  }
  return nullptr;
}

}  // namespace hb::ui
