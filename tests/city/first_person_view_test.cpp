// The player's own view: the hands and what they carry are drawn while the player's camera is
// on the screen and hidden while a cut-scene camera films the street, and nothing the scene
// had switched off itself is switched on by the return.
#include <gtest/gtest.h>

#include <string>

#include "city/first_person_view.h"
#include "platform/core/world_driver.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "tests/platform/test_world.h"

namespace hb::test::city {
namespace {

struct ViewScene : TestWorld {
  Object* eyes = nullptr;
  MeshRenderer* sleeve = nullptr;
  MeshRenderer* arrow = nullptr;    // on an object the punch shows later
  MeshRenderer* necklace = nullptr;  // switched off by the scene itself
  Object* cut_scene = nullptr;

  ViewScene() {
    world.request_scene_load({16, "CityMode"}, [](World&) { return true; });
    WorldDriver(world).flush_scene_load();
    Object& player = world.create_object("Player");
    eyes = &world.create_object(std::string(kMainCameraName), &player);
    eyes->add_component<Camera>();
    eyes->add_component<FirstPersonView>();
    Object& hands = world.create_object("Hands", eyes);
    sleeve = &world.create_object("Sleeve", &hands).add_component<MeshRenderer>();
    Object& arrow_object = world.create_object("Arrow", eyes);
    arrow = &arrow_object.add_component<MeshRenderer>();
    arrow_object.set_active(false);
    necklace = &world.create_object("Necklace", &hands).add_component<MeshRenderer>();
    necklace->set_enabled(false);
    cut_scene = &world.create_object("CutScene");
    Camera& film = cut_scene->add_component<Camera>();
    film.main = false;
    cut_scene->set_active(false);
  }
};

TEST(CityFirstPersonView, HandsHideWhileACutSceneCameraIsOnTheScreenAndReturnAfter) {
  ViewScene scene;
  scene.frames(2);
  ASSERT_EQ(view_camera(scene.world), scene.eyes->get_component<Camera>());
  EXPECT_TRUE(scene.sleeve->enabled());

  scene.cut_scene->set_active(true);
  scene.frames(1);
  ASSERT_EQ(view_camera(scene.world), scene.cut_scene->get_component<Camera>());
  EXPECT_FALSE(scene.sleeve->enabled()) << "the hands would hang in the cut-scene's street";
  EXPECT_FALSE(scene.arrow->enabled()) << "a switched-off child is covered too, for when the punch shows it";

  scene.cut_scene->set_active(false);
  scene.frames(1);
  EXPECT_TRUE(scene.sleeve->enabled());
  EXPECT_TRUE(scene.arrow->enabled());
  EXPECT_FALSE(scene.necklace->enabled()) << "what the scene switched off stays off";
}

TEST(CityFirstPersonView, SwitchedOffItGivesTheHandsBack) {
  ViewScene scene;
  scene.frames(1);
  scene.cut_scene->set_active(true);
  scene.frames(1);
  ASSERT_FALSE(scene.sleeve->enabled());
  scene.eyes->get_component<FirstPersonView>()->set_enabled(false);
  EXPECT_TRUE(scene.sleeve->enabled());
  EXPECT_FALSE(scene.necklace->enabled());
}

}  // namespace
}  // namespace hb::test::city
