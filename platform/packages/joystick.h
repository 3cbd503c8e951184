// The on-screen joystick. While a finger holds it (or the scenario runner calls hold), it
// drives its character every frame: the vertical axis along the character's facing at
// forward_speed, the horizontal axis sideways at side_speed, both relative to the character's
// yaw only, so looking up or down never slows the walk. Each frame of movement runs on_move;
// when the movement ends (the finger lifts, the stick returns to the centre or the joystick
// is switched off) on_move_end runs once. Switched off, it ignores touches and holds. With the
// player's floating joystick setting, the stick centres where the thumb lands, so a thumb
// that lands off the middle does not start a walk.
// The game finds it by type. May touch: its character's move input and the bound targets.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/character_mover.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/ui/ui_system.h"

namespace hb {

class Joystick : public Component, public ui::PointerReceiver {
 public:
  float forward_speed = 2.0f;
  float side_speed = 2.0f;
  Ref<CharacterMover> character;
  std::vector<BoundCall> on_move;
  std::vector<BoundCall> on_move_end;

  // Each axis in -1..1 (x right, y forward); a diagonal is kept within the unit circle.
  void hold(glm::vec2 input);
  void release();
  glm::vec2 input() const { return input_; }
  bool held() const { return held_; }
  // Where a floating stick's centre sits (screen pixels), while a thumb holds it.
  std::optional<glm::vec2> floating_centre() const { return centre_; }

  void set_activated(bool activated);
  bool activated() const { return activated_; }

  // The velocity the current input asks of the character, in world space.
  glm::vec3 world_velocity() const;

  void update() override;
  void on_disable() override;

  void pointer_down(glm::vec2 point, const ui::ScreenRect& rect) override;
  void pointer_drag(glm::vec2 point, const ui::ScreenRect& rect) override;
  void pointer_up() override { release(); }

 private:
  void end_movement();

  glm::vec2 input_{0.0f};
  std::optional<glm::vec2> centre_;
  bool held_ = false;
  bool moving_ = false;  // on_move ran since the last on_move_end
  bool activated_ = true;
};

// The stick position a finger at point gives on a joystick drawn in rect.
glm::vec2 joystick_input_at(glm::vec2 point, const ui::ScreenRect& rect);
// The same for a stick of rect's size centred at centre.
glm::vec2 joystick_input_at(glm::vec2 point, const ui::ScreenRect& rect, glm::vec2 centre);

}  // namespace hb
