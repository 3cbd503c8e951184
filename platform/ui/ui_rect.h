// The layout of one user-interface element inside its parent. Anchors are fractions of the
// parent's rect ((0,0) top-left, (1,1) bottom-right); the offsets are the element's edges
// relative to its anchors in reference units, so an element anchored to a corner keeps its
// distance from that corner and a stretched one keeps its margins on any screen. The pivot is
// the point that anchored_position places and that the transform's scale zooms around.
// The object's transform adds on top of the layout: its local position (x, y in reference
// units, y downwards) and its local scale, which is what animation clips and tweens drive.
// An object under a canvas without a UiRect fills its parent. May touch: parent objects only.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace hb::ui {

class Canvas;

class UiRect : public Component {
 public:
  glm::vec2 anchor_min{0.5f, 0.5f};
  glm::vec2 anchor_max{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 offset_min{-50.0f, -50.0f};
  glm::vec2 offset_max{50.0f, 50.0f};

  // The pivot's place relative to the anchors' reference point, and the size beyond the
  // anchors' span: the other way of writing the same two offsets.
  glm::vec2 anchored_position() const;
  void set_anchored_position(glm::vec2 position);
  glm::vec2 size_delta() const { return offset_max - offset_min; }
  void set_size_delta(glm::vec2 size);

  // The element's rect given its parent's rect in pixels and the canvas scale.
  ScreenRect compute(const ScreenRect& parent, float scale) const;
  // The element's rect on the screen now.
  ScreenRect screen_rect() const;
};

// The canvas a UI object is laid out by (the topmost canvas above or on it), or nullptr.
Canvas* root_canvas(const Object& object);
// Pixels per reference unit for this object (1 outside any canvas).
float ui_scale(const Object& object);
// Where an object sits on the screen: its root canvas covers the screen, each UiRect below
// lays itself out inside its parent, each object without one fills its parent.
ScreenRect screen_rect(const Object& object);
// One step of that walk, for callers that walk the tree top-down themselves.
ScreenRect place_in_parent(const Object& object, const ScreenRect& parent, float scale);

}  // namespace hb::ui
