// The tweening package: moves an object to a target over a duration on game time with a sine
// ease-in-out curve, once, then calls back. The tween is a component on the moving object, so
// destroying the object cancels it (the callback never runs) and pausing the game holds it.
// A new move of the same kind on an object replaces the one running there.
// May touch: the position of the object it moves.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_rect.h"

namespace hb {

// 0 at 0, 1/2 at 1/2, 1 at 1, flat at both ends; t outside 0..1 is clamped.
float ease_in_out_sine(float t);

class Tween : public Component {
 public:
  // The object's world position.
  static Tween& move(Object& object, glm::vec3 target, float seconds, std::function<void()> on_complete = {});
  // A UI element's anchored position (reference units), for badges and panels.
  static Tween& move_anchored(ui::UiRect& rect, glm::vec2 target, float seconds,
                              std::function<void()> on_complete = {});

  // Stops where it is; the callback does not run.
  void cancel();
  bool running() const { return running_; }

  void update() override;

 private:
  enum class Kind { world_position, anchored_position };
  static Tween& begin(Object& object, Kind kind, float seconds, std::function<void()> on_complete);
  void apply(float eased);

  Kind kind_ = Kind::world_position;
  Ref<ui::UiRect> rect_;
  glm::vec3 from_{0.0f};
  glm::vec3 to_{0.0f};
  double start_time_ = 0;
  float seconds_ = 0;
  std::function<void()> on_complete_;
  bool running_ = false;
};

}  // namespace hb
