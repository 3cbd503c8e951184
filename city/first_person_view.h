// What the player's own eyes carry (the hands, the arrow a punch shows): drawn only while the
// player's camera is the one on the screen. The city's cut-scene cameras film the street with
// the player still standing in it, and the hands would hang in the air there; the crimes hide
// them in some cut-scenes and not in others, so the view itself decides.
// Put it on the player's camera object. May touch: the MeshRenderers below its object
// (their enabled flag only; the crimes switch the objects themselves).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"

namespace hb {

class FirstPersonView : public Component {
 public:
  FirstPersonView() { use_late_update(); }
  void late_update() override;
  void on_disable() override;

 private:
  void hide_meshes(Object& below);
  void show_meshes();
  bool hidden_ = false;
  std::vector<Ref<MeshRenderer>> hidden_meshes_;  // only those it switched off itself
};

}  // namespace hb
