// The camera viewer: six on-screen buttons that turn a camera rig left and right, zoom its
// camera in and out, and reset either. The turning and zooming buttons act while held; every
// held flag drops when the finger lifts anywhere on the screen.
// May touch: CameraObj's rotation, the camera's field of view, the buttons it makes under
// its own object.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace hb {

inline constexpr float kViewerTurnDegreesPerSecond = 5.0f;
inline constexpr float kViewerFovStep = 1.0f;  // per frame
inline constexpr float kViewerNarrowestFov = 20.0f;
inline constexpr float kViewerWidestFov = 60.0f;
inline constexpr float kViewerResetFov = 40.0f;

// One on-screen button: its label, whether it acts while held, and its place: x from the
// screen's horizontal centre to its left edge, y from the top, in pixels; 100 x 50 each.
struct ViewerButton {
  std::string_view label;
  bool held;
  float x;
  float y;
};
inline constexpr glm::vec2 kViewerButtonSize{100.0f, 50.0f};
inline constexpr std::array<ViewerButton, 6> kViewerButtons{{
    {"Zoom In", true, -170, 450},
    {"Zoom Reset", false, -50, 450},
    {"Zoom Out", true, 70, 450},
    {"Camera Left", true, -170, 520},
    {"Camera Reset", false, -50, 520},
    {"Camera Right", true, 70, 520},
}};

class Manager : public Component {
 public:
  Ref<Object> CameraObj;  // from the scene: the rig turned left and right
  Ref<Camera> camera;     // from the scene: the camera zoomed
  bool left = false;
  bool right = false;
  bool cameraIn = false;
  bool cameraOut = false;

  void start() override;
  void update() override;

  // The two pressed buttons.
  void ZoomReset();
  void CameraReset();

 private:
  void make_buttons();
  void follow_held_buttons();
  void turn_and_zoom(float dt);

  std::array<Ref<ui::Button>, kViewerButtons.size()> buttons_;
  Ref<Object> canvas_;
  bool pointer_was_down_ = false;
};

}  // namespace hb
