/*
 * Turns anchors, offsets and transforms into pixel rectangles. screen_rect finds the topmost
 * canvas and takes its scale; layout then recurses up to that canvas and applies place_in_parent
 * on the way back down, so a parent's rect is ready before its child needs it. The setters of
 * UiRect rewrite the two offsets, which are the only stored form of position and size.
 */
#include "platform/ui/ui_rect.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace hb::ui {

glm::vec2 UiRect::anchored_position() const { return offset_min + size_delta() * pivot; }

void UiRect::set_anchored_position(glm::vec2 position) {
  const glm::vec2 size = size_delta();
  offset_min = position - size * pivot;
  offset_max = offset_min + size;
}

// The position is read before the offsets change, so the pivot stays put: with a centre pivot,
// offsets of -50 and 50 given size 200 become -100 and 100.
void UiRect::set_size_delta(glm::vec2 size) {
  const glm::vec2 position = anchored_position();
  offset_min = position - size * pivot;
  offset_max = offset_min + size;
}

ScreenRect UiRect::compute(const ScreenRect& parent, float scale) const {
  const glm::vec2 parent_size = parent.size();
  return {parent.min + parent_size * anchor_min + offset_min * scale,
          parent.min + parent_size * anchor_max + offset_max * scale};
}

ScreenRect UiRect::screen_rect() const { return ui::screen_rect(object()); }

Canvas* root_canvas(const Object& object) {
  Canvas* found = nullptr;
  for (const Object* o = &object; o; o = o->parent()) {
    // There is no early exit: a canvas higher up overwrites a lower one.
    if (auto* canvas = o->get_component<Canvas>()) found = canvas;
  }
  return found;
}

float ui_scale(const Object& object) {
  const Canvas* canvas = root_canvas(object);
  return canvas ? canvas->scale_factor(screen_size_of(object.world())) : 1.0f;
}

ScreenRect place_in_parent(const Object& object, const ScreenRect& parent, float scale) {
  const auto* rect = object.get_component<UiRect>();
  ScreenRect placed = rect ? rect->compute(parent, scale) : parent;
  const Transform& t = object.transform();
  const glm::vec2 zoom{t.local_scale.x, t.local_scale.y};
  const glm::vec2 shift = glm::vec2{t.local_position.x, t.local_position.y} * scale;
  if (zoom != glm::vec2{1.0f} || shift != glm::vec2{0.0f}) {
    const glm::vec2 pivot_point = placed.min + placed.size() * (rect ? rect->pivot : glm::vec2{0.5f});
    // With zoom 2 and a centre pivot, edges at 100 and 200 become 50 and 250. The pivot point is
    // worked out beforehand because both edges need the unzoomed rect.
    placed.min = pivot_point + (placed.min - pivot_point) * zoom + shift;
    placed.max = pivot_point + (placed.max - pivot_point) * zoom + shift;
  }
  return placed;
}

namespace {

ScreenRect layout(const Object& object, const Object* root, float scale, glm::vec2 screen) {
  // The root canvas covers the screen whatever its own UiRect or transform says, and so does an
  // object without a parent.
  if (&object == root || !object.parent()) return Canvas::screen_rect(screen);
  return place_in_parent(object, layout(*object.parent(), root, scale, screen), scale);
}

}  // namespace

ScreenRect screen_rect(const Object& object) {
  const glm::vec2 screen = screen_size_of(object.world());
  const Canvas* canvas = root_canvas(object);
  const float scale = canvas ? canvas->scale_factor(screen) : 1.0f;
  return layout(object, canvas ? &canvas->object() : nullptr, scale, screen);
}

}  // namespace hb::ui
