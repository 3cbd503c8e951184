// Which camera the game calls main and which one the screen shows, and the view matrices:
// a cut to a second camera takes over and the main camera takes back, a scene load leaves
// the main camera in front, and the projection puts points where the compass markers do.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/packages/markers.h"
#include "platform/render/camera.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  Camera& camera(const std::string& name, bool main = true, Object* parent = nullptr) {
    Camera& c = t.world.create_object(name, parent).add_component<Camera>();
    c.main = main;
    return c;
  }
  test::TestWorld t;
};

TEST_F(CameraTest, MainIsTheCameraNamedMainCameraElseTheFirstMainOne) {
  Camera& cut = camera("CutCamera", false);
  Camera& first = camera("Overview");
  EXPECT_EQ(main_camera(t.world), &first);  // a camera not flagged main is never main
  Camera& named = camera("MainCamera");
  EXPECT_EQ(main_camera(t.world), &named);
  named.object().set_active(false);
  EXPECT_EQ(main_camera(t.world), &first);
  first.set_enabled(false);
  EXPECT_EQ(main_camera(t.world), nullptr);
  EXPECT_EQ(view_camera(t.world), &cut);  // the screen still has something to show
}

TEST_F(CameraTest, ACutToASecondCameraTakesOverAndTheMainOneTakesBack) {
  Camera& main = camera("MainCamera");
  Camera& dog_cam = camera("DogCam", false);  // built in the same frame as the scene
  dog_cam.object().set_active(false);
  EXPECT_EQ(view_camera(t.world), &main);
  t.frames(3);
  // The dog's attack: the main camera is switched off, the dog camera's object on.
  main.set_enabled(false);
  dog_cam.object().set_active(true);
  EXPECT_EQ(view_camera(t.world), &dog_cam);
  t.frames(2);
  // Two seconds later: the main camera on again, the dog camera's object off.
  main.set_enabled(true);
  EXPECT_EQ(view_camera(t.world), &main);
  dog_cam.object().set_active(false);
  EXPECT_EQ(view_camera(t.world), &main);
}

TEST_F(CameraTest, ACameraEnabledLaterTakesOverWhileTheMainOneStaysOn) {
  Camera& main = camera("MainCamera");
  Camera& other = camera("Balcony", false);
  EXPECT_EQ(view_camera(t.world), &main);  // same frame: the main camera in front
  t.frames(1);
  other.set_enabled(false);
  t.frames(1);
  other.set_enabled(true);
  EXPECT_EQ(view_camera(t.world), &other);
  other.set_enabled(false);
  EXPECT_EQ(view_camera(t.world), &main);
}

TEST_F(CameraTest, NoCameraMeansNothingToView) {
  EXPECT_EQ(view_camera(t.world), nullptr);
  EXPECT_EQ(main_camera(t.world), nullptr);
}

// Clip-space position of a world point through a camera's view, as normalised device
// coordinates.
glm::vec3 ndc(const CameraView& v, glm::vec3 p) {
  const glm::vec4 clip = v.projection * v.view * glm::vec4(p, 1.0f);
  return glm::vec3(clip) / clip.w;
}

TEST_F(CameraTest, ViewLooksAlongPlusZWithPlusXRightAndPlusYUp) {
  Camera& c = camera("MainCamera");
  c.transform().local_position = {1, 2, 3};
  const CameraView v = camera_view(c, 16.0f / 9.0f);
  EXPECT_NEAR(ndc(v, {1, 2, 8}).x, 0.0f, 1e-5f);
  EXPECT_NEAR(ndc(v, {1, 2, 8}).y, 0.0f, 1e-5f);
  EXPECT_GT(ndc(v, {2, 2, 8}).x, 0.0f);
  EXPECT_GT(ndc(v, {1, 3, 8}).y, 0.0f);
  EXPECT_LT(ndc(v, {1, 2, 4}).z, ndc(v, {1, 2, 20}).z);  // further is deeper
}

TEST_F(CameraTest, ProjectionAgreesWithTheCompassMarkers) {
  // Markers are placed by their own pinhole projection; if the 3D view disagreed, an
  // indicator would float beside the valuable it marks.
  Camera& c = camera("MainCamera");
  c.transform().local_position = {0.5f, 1.6f, -3.0f};
  c.transform().set_local_euler_degrees({10.0f, 35.0f, 0.0f});
  c.transform().local_scale = {2.0f, 2.0f, 2.0f};  // scale on the camera object must not matter
  const glm::vec2 screen{1170.0f, 540.0f};
  const CameraView v = camera_view(c, screen.x / screen.y);
  const PinholeCamera pin{c.transform().position(), c.transform().rotation(), c.field_of_view};
  for (const glm::vec3 p : {glm::vec3{0, 1, 2}, glm::vec3{3, 0.2f, 4}, glm::vec3{-1, 2.5f, 6}}) {
    const std::optional<glm::vec2> marker = project_to_screen(pin, p, screen);
    ASSERT_TRUE(marker);
    const glm::vec3 d = ndc(v, p);
    const glm::vec2 pixel{(d.x + 1.0f) * 0.5f * screen.x, (1.0f - d.y) * 0.5f * screen.y};
    EXPECT_NEAR(pixel.x, marker->x, 0.05f);
    EXPECT_NEAR(pixel.y, marker->y, 0.05f);
  }
}

}  // namespace
}  // namespace hb
