// The self-removing effect, and the camera viewer's buttons: where they sit, what holding
// and pressing them does, the zoom limits and the release that drops every held flag.
#include <gtest/gtest.h>

#include "ambient/camera_viewer_manager.h"
#include "ambient/particle_auto_destruction.h"
#include "ambient/register_ambient.h"
#include "platform/core/registry.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/register.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Drives small worlds by hand in frames of an eighth of a second, a step a float holds exactly, so
// expected times can be counted in whole frames. The effect tests build an object with or without
// particle effects below it and watch for the frame on which it goes. The viewer tests share one
// fixture, which installs the UI, wires a rig and its child camera into the manager and runs a
// frame. After that, pointer input goes in at a button's centre, and the results are read from the
// rig's yaw and the camera's field of view.
constexpr float kDt = 0.125f;

TEST(ParticleAutoDestruction, WithoutSystemsTheObjectGoesOnItsFirstFrame) {
  test::TestWorld w;
  // Held through a Ref because the object is destroyed during the test: the Ref then tests false,
  // where a plain reference would dangle.
  Ref<Object> o = &w.world.create_object("Puff");
  o->add_component<ParticleAutoDestruction>();
  w.frames(1, kDt);
  EXPECT_FALSE(o);
}

TEST(ParticleAutoDestruction, GoesOnceEveryEffectBelowItHasEnded) {
  test::TestWorld w;
  Ref<Object> o = &w.world.create_object("Blast");
  auto& burst = w.world.create_object("Fire", o.get()).add_component<ParticleEffect>();
  burst.kind = ParticleKind::explosion;
  burst.lifetime = 0.5f;
  auto& glow = w.world.create_object("Glow", o.get()).add_component<ParticleEffect>();
  o->add_component<ParticleAutoDestruction>();
  // Twelve frames are 1.5 s, well past the burst's 0.5 s, so only the glow can still be holding
  // the parent.
  w.frames(12, kDt);
  EXPECT_TRUE(o) << "the glow still plays";
  glow.stop();
  w.frames(1, kDt);
  EXPECT_FALSE(o);
}

struct Viewer : test::TestWorld {
  Viewer() {
    register_ui_types(Registry::instance());
    register_ambient_types(Registry::instance());
    ui = &ui::install_ui(world);
    ui->set_screen_size({1280, 720});
    rig = &world.create_object("Rig");
    camera = &world.create_object("Camera", rig).add_component<Camera>();
    camera->field_of_view = 40.0f;
    manager = &world.create_object("Viewer").add_component<Manager>();
    manager->CameraObj = rig;
    manager->camera = camera;
    frames(1, kDt);
  }
  // Looked up by path below the Viewer object, so the label must be the exact name of an existing
  // button.
  Object& button(const char* label) { return *world.find_object(std::string("Viewer/ViewerButtons/") + label); }
  glm::vec2 centre(const char* label) { return ui::screen_rect(button(label)).center(); }
  float yaw() const { return rig->transform().local_euler_degrees().y; }

  ui::UiSystem* ui = nullptr;
  Object* rig = nullptr;
  Camera* camera = nullptr;
  Manager* manager = nullptr;
};

TEST(CameraViewer, SixButtonsOfOneHundredByFiftyPixelsFromTheScreensCentre) {
  Viewer v;
  for (const ViewerButton& b : kViewerButtons) {
    SCOPED_TRACE(std::string(b.label));
    const ui::ScreenRect r = ui::screen_rect(v.button(std::string(b.label).c_str()));
    EXPECT_FLOAT_EQ(r.min.x, 640.0f + b.x);
    EXPECT_FLOAT_EQ(r.min.y, b.y);
    EXPECT_FLOAT_EQ(r.size().x, 100.0f);
    EXPECT_FLOAT_EQ(r.size().y, 50.0f);
  }
  v.ui->set_screen_size({1920, 1080});
  v.frames(1, kDt);
  // Only the centre moves, from 640 to 960: the offset of 70 is not scaled up with the screen,
  // which would give 105.
  EXPECT_FLOAT_EQ(ui::screen_rect(v.button("Camera Right")).min.x, 960.0f + 70.0f) << "pixels on any screen";
}

TEST(CameraViewer, HoldingTurnsFiveDegreesASecondAndLiftingDropsTheFlags) {
  Viewer v;
  v.ui->pointer_down(v.centre("Camera Right"));
  // After that first frame, 16 frames make 2 s, and 2 s at 5 degrees a second is 10 degrees.
  v.frames(17, kDt);  // the first frame only notes the hold
  EXPECT_TRUE(v.manager->right);
  EXPECT_NEAR(v.yaw(), 10.0f, 0.01f);
  v.ui->pointer_up(v.centre("Camera Right"));
  v.frames(1, kDt);
  EXPECT_FALSE(v.manager->right);
  v.frames(8, kDt);
  EXPECT_NEAR(v.yaw(), 10.0f, 0.01f) << "released: it stops";

  v.ui->pointer_down(v.centre("Camera Left"));
  // Again one frame to note the hold, then 8 turning frames: 1 s takes 5 degrees off the 10.
  v.frames(9, kDt);
  EXPECT_NEAR(v.yaw(), 5.0f, 0.01f);
  v.ui->pointer_up(v.centre("Camera Left"));
  v.frames(1, kDt);
  v.ui->press(v.centre("Camera Reset"));
  v.frames(1, kDt);
  EXPECT_EQ(v.rig->transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST(CameraViewer, ZoomStepsOneAFrameWithinItsLimitsAndResetsToForty) {
  struct Case {
    bool in;
    float from, after_one, limit;
  };
  for (const Case c : {Case{true, 40, 39, 19}, Case{false, 40, 41, 61}}) {
    SCOPED_TRACE(c.in ? "in" : "out");
    Viewer v;
    v.camera->field_of_view = c.from;
    (c.in ? v.manager->cameraIn : v.manager->cameraOut) = true;
    v.frames(1, kDt);
    EXPECT_FLOAT_EQ(v.camera->field_of_view, c.after_one);
    v.frames(60, kDt);
    EXPECT_FLOAT_EQ(v.camera->field_of_view, c.limit) << "one step past the test, then it stops";
    // Read without another frame, so the press itself has to set the field of view.
    v.ui->press(v.centre("Zoom Reset"));
    EXPECT_FLOAT_EQ(v.camera->field_of_view, 40.0f);
  }
}

}  // namespace
}  // namespace hb
