// A pressable element. A press runs the bound calls of on_click in order; a button that is not
// interactable still takes the touch (nothing below it reacts) but does nothing with it. The
// renderer reads visual_state() and tints the image on the same object with the state's colour
// and, when one is given, swaps in the state's sprite. May touch: the bound targets.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/ui/sprite.h"

namespace hb::ui {

enum class ButtonState { normal, pressed, disabled };

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<BoundCall> on_click;

  Color normal_color;
  Color pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
  std::shared_ptr<const Sprite> pressed_sprite;   // null keeps the image's own sprite
  std::shared_ptr<const Sprite> disabled_sprite;  // likewise

  // Runs on_click in order, only while interactable on an active object with the component
  // enabled (what can_click tells).
  void click();
  bool can_click() const { return interactable && is_active_and_enabled(); }

  ButtonState visual_state() const;
  Color state_color() const;
  // The sprite to draw instead of the image's own, or null for no swap.
  std::shared_ptr<const Sprite> state_sprite() const;

  // A finger is down on the button (the UI system sets and clears this).
  void set_held(bool held) { held_ = held; }
  bool held() const { return held_; }

  void on_disable() override { held_ = false; }

 private:
  bool held_ = false;
};

}  // namespace hb::ui
