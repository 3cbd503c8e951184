// The viewer's buttons are built here rather than in the scene, since their sizes are fixed
// in screen pixels: their canvas keeps its reference resolution at the screen's own size.
#include "ambient/camera_viewer_manager.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace hb {

namespace {

// Under the HUD's panels: a result or luck-chance panel covers the viewer like the rest of play.
constexpr int kViewerSortOrder = 1;
constexpr Color kButtonColor{0.12f, 0.12f, 0.14f, 0.8f};
constexpr Color kLabelColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kLabelSize = 16;

}  // namespace

void Manager::start() { make_buttons(); }

void Manager::make_buttons() {
  // Everything made here hangs under this component's own object, canvas first, then buttons, then
  // labels.
  Object& canvas = world().create_object("ViewerButtons", &object());
  auto& c = canvas.add_component<ui::Canvas>();
  c.sort_order = kViewerSortOrder;
  c.reference_resolution = ui::screen_size_of(world());
  canvas_ = &canvas;
  // The lookup uses the name given at registration. If the type or the op is not found, the reset
  // buttons are still built but do nothing when clicked.
  const TypeInfo* type = Registry::instance().find("Manager");
  for (std::size_t i = 0; i < kViewerButtons.size(); ++i) {
    const ViewerButton& place = kViewerButtons[i];
    Object& b = world().create_object(std::string(place.label), &canvas);
    auto& rect = b.add_component<ui::UiRect>();
    rect.anchor_min = rect.anchor_max = {0.5f, 0.0f};
    rect.offset_min = {place.x, place.y};
    // On a screen 1080 wide the anchor sits at 540, so Zoom In with x = -170 spans 370 to 470.
    rect.offset_max = glm::vec2(place.x, place.y) + kViewerButtonSize;
    b.add_component<ui::Image>().color = kButtonColor;
    auto& button = b.add_component<ui::Button>();
    button.normal_color = kButtonColor;
    if (!place.held && type) {
      // The label text picks the op, so changing "Zoom Reset" in kViewerButtons would bind that
      // button to CameraReset.
      const OpInfo* op = type->op(place.label == "Zoom Reset" ? "ZoomReset" : "CameraReset");
      if (op) button.on_click.push_back(BoundCall{Ref<Component>(this), op, {}});
    }
    // Kept at the same index as in kViewerButtons, which follow_held_buttons relies on.
    buttons_[i] = &button;
    Object& label = world().create_object("Label", &b);
    auto& text = label.add_component<ui::Text>();
    text.text = std::string(place.label);
    text.font_size = kLabelSize;
    text.color = kLabelColor;
  }
}

// Held buttons are read last, so a press sets its flag in one frame and moves the camera from the
// next.
void Manager::update() {
  // Pixel-sized buttons: the canvas lays out at the screen's own size, whatever it is now.
  if (canvas_) {
    if (auto* c = canvas_->get_component<ui::Canvas>()) c->reference_resolution = ui::screen_size_of(world());
  }
  const auto* ui = world().service<ui::UiSystem>();
  const bool pointer_down = ui && ui->any_pointer_down();
  // True only in the frame where the pointer goes from down to up. A flag set by the scene
  // therefore stays on until a first press has ended.
  const bool released = pointer_was_down_ && !pointer_down;
  pointer_was_down_ = pointer_down;
  if (released) {
    left = right = cameraIn = cameraOut = false;
  } else {
    turn_and_zoom(time().delta_time);
  }
  follow_held_buttons();
}

void Manager::turn_and_zoom(float dt) {
  if (CameraObj) {
    Transform& rig = CameraObj->transform();
    const float step = glm::radians(kViewerTurnDegreesPerSecond * dt);
    // Multiplying on the left turns the rig about the world's vertical even when it is tilted.
    if (left) rig.set_rotation(glm::normalize(glm::angleAxis(step, glm::vec3(0, -1, 0)) * rig.rotation()));
    if (right) rig.set_rotation(glm::normalize(glm::angleAxis(step, glm::vec3(0, 1, 0)) * rig.rotation()));
  }
  if (camera) {
    // The limit is tested before the step, so a view at 20 still goes to 19 and then stops.
    if (cameraIn && camera->field_of_view >= kViewerNarrowestFov) camera->field_of_view -= kViewerFovStep;
    if (cameraOut && camera->field_of_view <= kViewerWidestFov) camera->field_of_view += kViewerFovStep;
  }
}

void Manager::follow_held_buttons() {
  // Same order as kViewerButtons; the two nulls are the reset buttons, which act on click.
  bool* flags[] = {&cameraIn, nullptr, &cameraOut, &left, nullptr, &right};
  for (std::size_t i = 0; i < kViewerButtons.size(); ++i) {
    if (flags[i] && buttons_[i] && buttons_[i]->held()) *flags[i] = true;
  }
}

void Manager::ZoomReset() {
  if (camera) camera->field_of_view = kViewerResetFov;
}

void Manager::CameraReset() {
  if (CameraObj) CameraObj->transform().set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace hb
