// Where a special button appears: a trigger volume that, while the player stands in it,
// shows its button and points the player controller at its item. At the banana, the
// dynamite and the rope it offers the pick (the item is what the pick takes); round the
// owner, with needs_rope, it offers tying him up once the rope is carried. Nothing is offered
// while something is carried, once the item is gone, carried or thrown away from where it lay
// (the pick would fetch it from across the room), or once the owner is tied.
// May touch: its button's activation, Game_controller's Object_toPick and rb_objecttoPick.
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class ToolSpot : public Component {
 public:
  Ref<Object> item;    // what the pick acts on; empty for the tying spot
  Ref<Object> button;  // the HUD button offered here
  bool needs_rope = false;

  void start() override;
  void update() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

 private:
  bool offers() const;
  bool inside_ = false;
  bool shown_ = false;
  glm::vec3 rest_{0.0f};  // where the item lay when the house started
};

}  // namespace hb
