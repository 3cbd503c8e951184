// Runs after the frame's sequences, so a cut-scene camera switched on this frame already
// counts when the frame is drawn.
#include "city/first_person_view.h"

#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace hb {

void FirstPersonView::late_update() {
  const Camera* on_screen = view_camera(world());
  const bool own_view = !on_screen || on_screen == object().get_component<Camera>();
  if (own_view) {
    show_meshes();
  } else if (!hidden_) {
    hidden_ = true;
    hide_meshes(object());
  }
}

// Off, it no longer watches the view: leave the hands as the scene made them.
void FirstPersonView::on_disable() { show_meshes(); }

void FirstPersonView::hide_meshes(Object& below) {
  for (MeshRenderer* mesh : below.get_components<MeshRenderer>()) {
    if (!mesh->enabled()) continue;
    mesh->set_enabled(false);
    hidden_meshes_.emplace_back(mesh);
  }
  for (Object* child : below.children()) hide_meshes(*child);
}

void FirstPersonView::show_meshes() {
  if (!hidden_) return;
  hidden_ = false;
  for (const Ref<MeshRenderer>& mesh : hidden_meshes_) {
    if (mesh) mesh->set_enabled(true);
  }
  hidden_meshes_.clear();
}

}  // namespace hb
