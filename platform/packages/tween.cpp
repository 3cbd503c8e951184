/*
 * Moves an object or a UI rect from where it stands to a target over game time, one step per
 * update. The two move calls read the start point and hand over to begin, which puts a running
 * component on the object. Each update turns the elapsed time into an eased share and applies it,
 * until the end or a cancel destroys the component.
 */
#include "platform/packages/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/time.h"
#include "platform/core/world.h"

namespace hb {

float ease_in_out_sine(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
}

Tween& Tween::begin(Object& object, Kind kind, float seconds, std::function<void()> on_complete) {
  for (Tween* other : object.get_components<Tween>()) {
    // Only the same kind is replaced, so a world move and an anchored move can run side by side.
    // The replaced tween's callback is dropped.
    if (other->running_ && other->kind_ == kind) other->cancel();
  }
  Tween& tween = object.add_component<Tween>();
  tween.kind_ = kind;
  tween.seconds_ = std::max(0.0f, seconds);
  tween.start_time_ = object.world().time().game_time;
  tween.on_complete_ = std::move(on_complete);
  tween.running_ = true;
  return tween;
}

Tween& Tween::move(Object& object, glm::vec3 target, float seconds, std::function<void()> on_complete) {
  const glm::vec3 from = object.transform().position();
  Tween& tween = begin(object, Kind::world_position, seconds, std::move(on_complete));
  tween.from_ = from;
  tween.to_ = target;
  return tween;
}

Tween& Tween::move_anchored(ui::UiRect& rect, glm::vec2 target, float seconds, std::function<void()> on_complete) {
  const glm::vec2 from = rect.anchored_position();
  Tween& tween = begin(rect.object(), Kind::anchored_position, seconds, std::move(on_complete));
  tween.rect_ = &rect;
  tween.from_ = {from, 0.0f};
  tween.to_ = {target, 0.0f};
  return tween;
}

void Tween::cancel() {
  if (!running_) return;
  running_ = false;
  on_complete_ = nullptr;
  world().destroy(*this);
}

void Tween::update() {
  if (!running_) return;
  const double elapsed = time().game_time - start_time_;
  // A zero duration, which is also what begin makes of a negative one, ends here on the first
  // update and never reaches the division below.
  const bool done = seconds_ <= 0 || elapsed >= seconds_;
  if (!done) {
    // For a 2 second move from x 0 to 10, 0.5 seconds in gives t = 0.25, eased about 0.146, x
    // about 1.46.
    apply(ease_in_out_sine(static_cast<float>(elapsed / seconds_)));
    return;
  }
  apply(1.0f);
  // Cleared before the callback, so that begin, called from it, does not take this tween for a
  // running one.
  running_ = false;
  world().destroy(*this);
  // Moved out first: the callback may start the next tween on this object.
  auto done_call = std::move(on_complete_);
  on_complete_ = nullptr;
  if (done_call) done_call();
}

void Tween::apply(float eased) {
  // At the end the target itself, not a value a rounding away from it.
  const glm::vec3 value = eased >= 1.0f ? to_ : from_ + (to_ - from_) * eased;
  if (kind_ == Kind::world_position) {
    transform().set_position(value);
  } else if (ui::UiRect* rect = rect_.get()) {
    rect->set_anchored_position({value.x, value.y});
  }
}

}  // namespace hb
