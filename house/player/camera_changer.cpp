// The dog cut. Without a dog in the scene the second camera still shows (looking where it
// was placed) and the view still comes back: the cut never strands the player.
#include "house/player/camera_changer.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render.h"
#include "platform/core/world.h"
#include "state/object_names.h"

namespace hb {

namespace {

constexpr double kCutSeconds = 2.0;

// A rotation that turns +Z (our cameras' forward) towards the direction with +Y kept up, so
// +X stays the camera's right.
glm::quat look_rotation(glm::vec3 direction) {
  if (glm::length(direction) < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 forward = glm::normalize(direction);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (std::abs(glm::dot(forward, up)) > 0.999f) up = glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 right = glm::normalize(glm::cross(up, forward));
  return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

}  // namespace

void cameraChanger::created() { Instance = this; }

void cameraChanger::set_main_camera_enabled(bool enabled) {
  if (!mainCam) return;
  if (auto* camera = mainCam->get_component<Camera>()) camera->set_enabled(enabled);
}

void cameraChanger::changer() {
  Object* dog = world().find_with_tag(names::kDogTag);
  set_main_camera_enabled(false);
  if (AnimCam) {
    AnimCam->set_active(true);
    if (dog) {
      Transform& cam = AnimCam->transform();
      cam.set_rotation(look_rotation(dog->transform().position() - cam.position()));
    }
  }
  invoke([this] { reverseCamera(); }, kCutSeconds);
}

void cameraChanger::reverseCamera() {
  set_main_camera_enabled(true);
  if (AnimCam) AnimCam->set_active(false);
}

}  // namespace hb
