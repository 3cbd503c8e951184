/*
 * Picks which camera counts as the main one and which one is shown, and builds the matrices for
 * drawing through a camera. Enabling a camera stamps it with the frame and a growing number, and
 * view_camera ranks the drawable cameras by those stamps.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"

namespace hb {
namespace {

std::uint64_t next_enable_order() {
  // The window and the tests run worlds on one thread; the order only has to grow.
  static std::uint64_t counter = 0;
  return ++counter;
}

bool drawable(const Camera& c) { return c.is_active_and_enabled() && !c.object().pending_destroy(); }

}  // namespace

void Camera::on_enable() {
  enabled_frame_ = world().time().frame_count;
  enabled_order_ = next_enable_order();
}

Camera* main_camera(const World& world) {
  Camera* first_main = nullptr;
  for (Camera* c : world.find_all<Camera>()) {
    if (!drawable(*c)) continue;
    // The name wins at once, even over a camera found earlier with its main flag set.
    if (c->object().name() == kMainCameraName) return c;
    if (c->main && !first_main) first_main = c;
  }
  return first_main;
}

Camera* view_camera(const World& world) {
  const Camera* main = main_camera(world);
  Camera* best = nullptr;
  // Compared left to right: later frame, then being main, then later enable. Two cameras enabled
  // in frame 0 show the main one; enabling the other in frame 120 shows that one.
  auto rank = [main](const Camera* c) { return std::make_tuple(c->enabled_frame(), c == main, c->enabled_order()); };
  for (Camera* c : world.find_all<Camera>()) {
    if (!drawable(*c)) continue;
    if (!best || rank(c) > rank(best)) best = c;
  }
  return best;
}

CameraView camera_view(const Camera& camera, float aspect) {
  const Transform& t = camera.transform();
  CameraView v;
  v.position = t.position();
  const glm::quat rotation = t.rotation();
  v.forward = rotation * glm::vec3{0.0f, 0.0f, 1.0f};
  v.right = rotation * glm::vec3{1.0f, 0.0f, 0.0f};
  v.up = rotation * glm::vec3{0.0f, 1.0f, 0.0f};
  // Scale on the camera's object must not squash the view: use position and rotation only.
  const glm::mat4 world_from_camera = glm::translate(glm::mat4{1.0f}, v.position) * glm::mat4_cast(rotation);
  // The flip is applied after the inverse, in eye space: a point 5 units ahead goes from z = 5 to
  // z = -5.
  v.view = glm::scale(glm::mat4{1.0f}, glm::vec3{1.0f, 1.0f, -1.0f}) * glm::inverse(world_from_camera);
  const float near_clip = std::max(camera.near_clip, 0.001f);
  // Keeps the depth range from being empty or reversed: near 0.05 with far 0.01 gives far 0.1.
  v.far_clip = std::max(camera.far_clip, near_clip * 2.0f);
  const float fov = glm::radians(std::clamp(camera.field_of_view, 1.0f, 170.0f));
  v.projection = glm::perspective(fov, std::max(aspect, 0.01f), near_clip, v.far_clip);
  return v;
}

}  // namespace hb
