// How a hidden door is found: a door that looks like the wall (content/prefabs/hidden_door.json)
// is offered to the player's search only when he stands close and looks straight at it. The
// search button then marks the door found on the player controller (Door_Found, which house 11
// finishes on) and makes it an ordinary hinged door: unlocked and on the doors' layer, so the
// open button works on it from then on. Looking away or stepping back hides the offer again.
// May touch: its button's activation, its own object's layer and Door, Game_controller's
// Door_Found.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class HiddenDoorSearch : public Component {
 public:
  Ref<Object> button;   // the HUD's search button
  float reach = 2.0f;   // metres from the camera to the door's face
  bool found = false;

  void update() override;
  void Search();

  // Whether the camera's ray meets this door (or a part of it) within reach.
  bool looked_at() const;

 private:
  bool shown_ = false;
};

}  // namespace hb
