// The focus of keyboard and controller play: which on-screen button Enter or the controller's
// A would press. Tab and the shoulder buttons step through the buttons in reading order; the
// arrows and the d-pad go to the nearest button that way. Only buttons a finger could tap
// now count (active, interactable, on the screen, not covered by a panel above them), so the
// focus never lands behind an open panel. The painter rings the focused button.
// May touch: the UI service (a tap on the focused button).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace hb::ui {

// The buttons that could take the focus now, in reading order (top to bottom, then left to
// right).
std::vector<Object*> focusable_buttons(const World& world);

class UiFocus : public Service {
 public:
  // The focused button, or nullptr when it went away, was covered or was never set.
  Object* focused(const World& world) const;
  // Next (+1) or previous (-1) in reading order; from nothing, the first (or last).
  void step(const World& world, int delta);
  // To the nearest button whose centre lies that way (x right, y down), within 45 degrees of
  // it; from nothing, the first button. Stays put when nothing lies that way.
  void move(const World& world, glm::vec2 direction);
  // Taps the focused button as a finger would; false when nothing has the focus.
  bool activate(World& world);
  void set(Object* button) { focused_ = button; }

  void scene_changed(World&) override { focused_.reset(); }

 private:
  Ref<Object> focused_;
};

UiFocus& install_focus(World& world);

}  // namespace hb::ui
