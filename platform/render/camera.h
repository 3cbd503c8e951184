// A viewpoint for the 3D view, looking along its object's +Z with +Y up. A scene's main
// camera is the one on the object named "MainCamera" (the game parents taken valuables
// under it and casts its probes from it), else the first main camera found. What the screen
// shows is the camera enabled last: a cut to a second camera is enabling it (and disabling
// or leaving the main one), the way back is enabling the main camera again. Cameras enabled
// in the same frame (a scene load) leave the main camera in front.
// May touch: nothing outside itself; the view helpers read transforms only.
#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace hb {

// The object that carries the scene's main camera; the player's view, its probes and the
// compass overlay all find it by this name.
inline constexpr std::string_view kMainCameraName = "MainCamera";

class Camera : public Component {
 public:
  float field_of_view = 60.0f;  // vertical, degrees
  float near_clip = 0.05f;
  float far_clip = 200.0f;
  bool main = true;

  void on_enable() override;

  // When this camera was last enabled: the frame, and a counter that orders enables.
  std::uint64_t enabled_frame() const { return enabled_frame_; }
  std::uint64_t enabled_order() const { return enabled_order_; }

 private:
  std::uint64_t enabled_frame_ = 0;
  std::uint64_t enabled_order_ = 0;
};

// The main camera as the game means it; nullptr when the scene has none enabled.
Camera* main_camera(const World& world);
// The camera the screen shows; nullptr when no camera is enabled (a menu drawn as UI only).
Camera* view_camera(const World& world);

// A camera's matrices for a screen of this aspect (width / height), as OpenGL wants them:
// eye space looks down -Z, so the view flips the game's +Z-forward convention.
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float far_clip = 200.0f;
};

CameraView camera_view(const Camera& camera, float aspect);

}  // namespace hb
