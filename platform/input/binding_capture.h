// A request from a settings screen to give an action the next key or controller button the
// player presses. The screen asks; the player's controls (player_controls.h) take the press,
// store the new binding and end the request. Kept as a world service so that the screen, a
// component, never sees the input layer. May touch: nothing.
#pragma once

#include <optional>

#include "platform/core/world.h"
#include "platform/input/player_settings.h"

namespace hb {

class BindingCapture : public Service {
 public:
  void request(BoundAction action) { waiting_ = action; }
  void cancel() { waiting_.reset(); }
  std::optional<BoundAction> waiting() const { return waiting_; }

  void scene_changed(World&) override { waiting_.reset(); }

 private:
  std::optional<BoundAction> waiting_;
};

inline BindingCapture& install_binding_capture(World& world) {
  if (BindingCapture* existing = world.service<BindingCapture>()) return *existing;
  return world.add_service<BindingCapture>();
}

}  // namespace hb
