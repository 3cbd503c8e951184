// Gathering a frame of the 3D view: meshes grouped into one instanced call per primitive,
// picture, emissive and see-through group whatever their colours; groups and instances in
// the order the renderer needs; objects outside the view dropped; the lights that matter
// chosen; the settings read, with defaults when a scene has none.
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "platform/render/primitive_mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_frame.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

class SceneFrameTest : public ::testing::Test {
 protected:
  SceneFrameTest() { t.world.create_object("MainCamera").add_component<Camera>(); }

  MeshRenderer& mesh(glm::vec3 at, PrimitiveKind kind = PrimitiveKind::box, Color color = {}) {
    Object& o = t.world.create_object("Mesh" + std::to_string(++count_));
    o.transform().local_position = at;
    MeshRenderer& r = o.add_component<MeshRenderer>();
    r.primitive = kind;
    r.color = color;
    return r;
  }
  Light& light(LightKind kind, glm::vec3 at, float range = 5.0f, float intensity = 1.0f) {
    Object& o = t.world.create_object("Light" + std::to_string(++count_));
    o.transform().local_position = at;
    Light& l = o.add_component<Light>();
    l.kind = kind;
    l.range = range;
    l.intensity = intensity;
    return l;
  }
  const SceneFrame& build() {
    build_scene_frame(t.world, 16.0f / 9.0f, frame);
    return frame;
  }

  test::TestWorld t;
  SceneFrame frame;
  int count_ = 0;
};

TEST_F(SceneFrameTest, ColoursShareACallAndEachOtherKeySplitsOne) {
  for (int i = 0; i < 20; ++i) mesh({i * 0.1f, 0, 5}, PrimitiveKind::box, {i / 20.0f, 0.5f, 0.2f, 1.0f});
  mesh({0, 0, 6}, PrimitiveKind::sphere);
  mesh({0, 0, 6}, PrimitiveKind::sphere).emissive = true;
  mesh({0, 0, 6}, PrimitiveKind::box, {1, 1, 1, 0.5f});  // see-through
  const auto picture = std::make_shared<ui::Sprite>();
  mesh({0, 0, 6}).texture = picture;
  mesh({0, 0, 7}).texture = picture;
  const SceneFrame& f = build();
  ASSERT_EQ(f.batches.size(), 5u);
  EXPECT_EQ(f.mesh_objects, 25u);
  std::size_t plain_boxes = 0;
  for (const MeshBatch& b : f.batches) {
    if (b.key == BatchKey{PrimitiveKind::box, nullptr, false, false}) plain_boxes = b.instances.size();
    if (b.key.texture) {
      EXPECT_EQ(b.instances.size(), 2u);
    }
  }
  EXPECT_EQ(plain_boxes, 20u);
  EXPECT_TRUE(f.batches.back().key.transparent);  // see-through groups come last
  for (std::size_t i = 0; i + 1 < f.batches.size(); ++i) EXPECT_FALSE(f.batches[i].key.transparent);
}

TEST_F(SceneFrameTest, OpaqueInstancesRunNearToFarAndSeeThroughOnesFarToNear) {
  for (float z : {9.0f, 3.0f, 6.0f}) {
    mesh({0, 0, z});
    mesh({0, 0, z}, PrimitiveKind::box, {1, 1, 1, 0.4f});
  }
  const SceneFrame& f = build();
  ASSERT_EQ(f.batches.size(), 2u);
  auto depths = [](const MeshBatch& b) {
    std::vector<float> d;
    for (const MeshInstance& i : b.instances) d.push_back(i.tiling.z);
    return d;
  };
  EXPECT_EQ(depths(f.batches[0]), (std::vector<float>{3, 6, 9}));
  EXPECT_EQ(depths(f.batches[1]), (std::vector<float>{9, 6, 3}));
}

// Each room's lining is a group of its own: the group nearest the camera goes first, so its
// walls hide what lies behind them from the depth test before that is shaded. Near is the
// nearest point of a mesh's box: a long wall running past the camera is nearer than a small
// box in front of it, however far the wall's middle is.
TEST_F(SceneFrameTest, OpaqueGroupsRunFromTheNearestBoxOutAndSeeThroughOnesStayLast) {
  const auto far_room = std::make_shared<ui::Sprite>();
  const auto near_room = std::make_shared<ui::Sprite>();
  const auto wall = std::make_shared<ui::Sprite>();
  mesh({0, 0, 9}).texture = far_room;
  mesh({0, 0, 3}).texture = near_room;
  MeshRenderer& long_wall = mesh({1, 0, 20});
  long_wall.texture = wall;
  long_wall.transform().local_scale = {0.2f, 3.0f, 36.0f};  // from z 2 to 38
  mesh({0, 0, 5});                                         // plain, 4.5 m off
  mesh({0, 0, 1}, PrimitiveKind::box, {1, 1, 1, 0.5f});    // see-through, nearest of all
  const SceneFrame& f = build();
  ASSERT_EQ(f.batches.size(), 5u);
  EXPECT_EQ(f.batches[0].key.texture, wall.get());
  EXPECT_NEAR(f.batches[0].nearest, std::hypot(0.9f, 2.0f), 1e-4f);
  EXPECT_EQ(f.batches[1].key.texture, near_room.get());
  EXPECT_EQ(f.batches[2].key.texture, nullptr);
  EXPECT_EQ(f.batches[3].key.texture, far_room.get());
  EXPECT_TRUE(f.batches[4].key.transparent);
}

// Glass blends with what is behind it, so it must come after every opaque group even at full
// alpha, and panes of every tint share one call.
TEST_F(SceneFrameTest, GlassOfAnyTintIsOneSeeThroughCallAfterTheOpaqueOnes) {
  mesh({0, 0, 5}, PrimitiveKind::box, {0.6f, 0.8f, 0.9f, 1.0f}).glass = true;
  mesh({0, 0, 6}, PrimitiveKind::box, {0.6f, 0.9f, 0.7f, 0.3f}).glass = true;
  mesh({0, 0, 7});
  mesh({0, 0, 8}, PrimitiveKind::box, {1, 1, 1, 0.5f});
  const SceneFrame& f = build();
  ASSERT_EQ(f.batches.size(), 3u);
  EXPECT_FALSE(f.batches[0].key.transparent);
  for (std::size_t i = 1; i < 3; ++i) EXPECT_TRUE(f.batches[i].key.transparent);
  std::size_t panes = 0;
  for (const MeshBatch& b : f.batches) {
    if (b.key.glass) panes = b.instances.size();
  }
  EXPECT_EQ(panes, 2u);
}

// The cut a bevel box is drawn with travels with its instance, clamped to its thinnest side.
TEST_F(SceneFrameTest, BevelBoxesCarryTheirCutOtherPrimitivesNone) {
  MeshRenderer& door = mesh({0, 0, 5}, PrimitiveKind::bevel_box);
  door.transform().local_scale = {0.9f, 2.0f, 0.05f};
  door.bevel = 0.04f;
  MeshRenderer& drawer = mesh({0, 0, 6}, PrimitiveKind::bevel_box);
  drawer.bevel = 0.02f;
  mesh({0, 0, 7}).bevel = 0.5f;
  const SceneFrame& f = build();
  std::vector<float> cuts;
  for (const MeshBatch& b : f.batches) {
    for (const MeshInstance& i : b.instances) cuts.push_back(i.tiling.w);
  }
  std::sort(cuts.begin(), cuts.end());
  ASSERT_EQ(cuts.size(), 3u);
  EXPECT_FLOAT_EQ(cuts[0], 0.0f);
  EXPECT_FLOAT_EQ(cuts[1], 0.05f * kMaxBevelShare);
  EXPECT_FLOAT_EQ(cuts[2], 0.02f);
}

TEST_F(SceneFrameTest, SwitchedOffAndOutOfViewMeshesAreNotDrawn) {
  mesh({0, 0, 5});
  mesh({0, 0, 5}).set_enabled(false);
  mesh({0, 0, 5}).object().set_active(false);
  mesh({0, 0, -5});       // behind the camera
  mesh({0, 0, 500});      // beyond the far plane
  MeshRenderer& edge = mesh({6.5f, 0, 5});  // outside by its centre, inside by its size
  edge.transform().local_scale = {3, 3, 3};
  const SceneFrame& f = build();
  EXPECT_EQ(f.mesh_objects, 2u);
  EXPECT_EQ(f.culled_objects, 2u);
}

// Points of the mesh as drawn: its corners and, for each triangle, points inside it, so a
// wall seen with all its corners off screen still counts as seen.
std::vector<glm::vec3> drawn_points(const MeshData& mesh, const glm::mat4& model) {
  std::vector<glm::vec3> points;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    for (int u = 0; u <= 4; ++u) {
      for (int v = 0; u + v <= 4; ++v) {
        const float fu = static_cast<float>(u) / 4.0f, fv = static_cast<float>(v) / 4.0f;
        points.push_back(glm::vec3(model * glm::vec4(a + (b - a) * fu + (c - a) * fv, 1.0f)));
      }
    }
  }
  return points;
}

bool on_screen(const glm::mat4& view_projection, glm::vec3 point) {
  const glm::vec4 clip = view_projection * glm::vec4(point, 1.0f);
  return clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
}

// Culling may keep a mesh the camera does not see, never drop one it does: every primitive,
// stretched, turned and placed about a turned camera, near the view's edges and planes.
TEST_F(SceneFrameTest, NoMeshWithAPointOnScreenIsCulled) {
  Object& camera = *t.world.find_object("MainCamera");
  camera.transform().local_position = {1, 1.6f, -2};
  camera.transform().set_local_euler_degrees({12, 35, 0});
  camera.get_component<Camera>()->far_clip = 30.0f;
  std::mt19937 random(17);
  std::uniform_real_distribution<float> place(-35.0f, 35.0f), size(0.05f, 9.0f), angle(-180.0f, 180.0f);
  int seen = 0, culled = 0;
  for (int k = 0; k < kPrimitiveKindCount; ++k) {
    const auto kind = static_cast<PrimitiveKind>(k);
    const MeshData data = make_primitive_mesh(kind);
    for (int n = 0; n < 150; ++n) {
      MeshRenderer& r = mesh({place(random), place(random) * 0.3f, place(random)}, kind);
      r.transform().local_scale = {size(random), size(random), size(random)};
      r.transform().set_local_euler_degrees({angle(random), angle(random), angle(random)});
      const SceneFrame& f = build();
      const glm::mat4 view_projection = f.camera.projection * f.camera.view;
      const std::vector<glm::vec3> points = drawn_points(data, r.transform().world_matrix());
      const bool visible =
          std::any_of(points.begin(), points.end(), [&](glm::vec3 p) { return on_screen(view_projection, p); });
      if (visible) {
        ++seen;
        EXPECT_EQ(f.mesh_objects, 1u) << kPrimitiveKindNames[static_cast<std::size_t>(k)].second << " case " << n << " is on screen but culled";
      } else if (f.culled_objects == 1) {
        ++culled;
      }
      r.object().set_active(false);
    }
  }
  // Both sides of the test were met, or it proves nothing.
  EXPECT_GT(seen, 100);
  EXPECT_GT(culled, 100);
}

TEST_F(SceneFrameTest, InstancesCarryTheWorldMatrixAndColour) {
  Object& parent = t.world.create_object("Table");
  parent.transform().local_position = {1, 0, 4};
  MeshRenderer& top = mesh({0, 0, 0}, PrimitiveKind::box, {0.3f, 0.2f, 0.1f, 1.0f});
  top.object().set_parent(&parent, false);
  top.transform().local_position = {0, 0.75f, 0};
  top.transform().local_scale = {1.5f, 0.1f, 0.8f};
  const SceneFrame& f = build();
  ASSERT_EQ(f.batches.size(), 1u);
  const MeshInstance& i = f.batches[0].instances[0];
  EXPECT_EQ(glm::vec3(i.model[3]), glm::vec3(1, 0.75f, 4));
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(i.model[0])), 1.5f);
  EXPECT_EQ(i.color, glm::vec4(0.3f, 0.2f, 0.1f, 1.0f));
}

TEST_F(SceneFrameTest, KeepsTheNearestLightsAndTheStrongestSun) {
  light(LightKind::directional, {}, 1, 0.2f);
  Light& moon = light(LightKind::directional, {}, 1, 0.6f);
  moon.transform().set_local_euler_degrees({90, 0, 0});  // straight down
  for (int i = 0; i < kMaxSceneLights + 4; ++i) light(LightKind::point, {0, 0, 10.0f + static_cast<float>(i)});
  Light& lamp = light(LightKind::spot, {0, 0, 30}, 40);  // far, but its beam reaches the camera
  lamp.spot_angle = 60;
  light(LightKind::point, {0, 0, 1}).set_enabled(false);
  light(LightKind::point, {0, 0, 1}, 5, 0.0f);  // no light to give
  const SceneFrame& f = build();
  ASSERT_TRUE(f.sun);
  EXPECT_NEAR(f.sun->direction.y, -1.0f, 1e-5f);
  EXPECT_EQ(f.sun->color, glm::vec3(0.6f));
  ASSERT_EQ(f.lights.size(), static_cast<std::size_t>(kMaxSceneLights));
  EXPECT_EQ(f.lights[0].kind, LightKind::spot);
  EXPECT_NEAR(f.lights[0].cos_outer, std::cos(glm::radians(30.0f)), 1e-5f);
  EXPECT_GT(f.lights[0].cos_inner, f.lights[0].cos_outer);
  for (std::size_t i = 1; i < f.lights.size(); ++i)
    EXPECT_EQ(f.lights[i].position.z, 10.0f + static_cast<float>(i - 1));
  EXPECT_EQ(f.lights_in_scene, 2u + kMaxSceneLights + 4u + 1u);
}

TEST_F(SceneFrameTest, SettingsDefaultsAndFog) {
  mesh({0, 0, 5});
  EXPECT_EQ(build().ambient, glm::vec3(kDefaultAmbient.r, kDefaultAmbient.g, kDefaultAmbient.b));
  RenderSettings& s = t.world.create_object("RenderSettings").add_component<RenderSettings>();
  s.ambient_color = {0.1f, 0.2f, 0.3f, 1};
  s.background_color = {0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(build().background, glm::vec3(0.5f));
  s.fog_density = 0.05f;
  s.fog_color = {0.0f, 0.1f, 0.0f, 1};
  const SceneFrame& f = build();
  EXPECT_EQ(f.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(f.background, glm::vec3(0.0f, 0.1f, 0.0f));  // fogged air hides the clear colour
  EXPECT_FLOAT_EQ(f.fog_density, 0.05f);
}

TEST_F(SceneFrameTest, WithoutACameraOnlyTheBackgroundIsDrawn) {
  t.world.find_object("MainCamera")->set_active(false);
  mesh({0, 0, 5});
  const SceneFrame& f = build();
  EXPECT_FALSE(f.has_camera);
  EXPECT_TRUE(f.batches.empty());
}

TEST(RenderSettings, NightVisionChangesTheAmbientEvenWithoutSettingsInTheScene) {
  test::TestWorld t;
  EXPECT_EQ(ambient_light(t.world), kDefaultAmbient);
  const Color green{0.2f, 0.9f, 0.3f, 1.0f};
  set_ambient_light(t.world, green);
  EXPECT_EQ(ambient_light(t.world), green);
  ASSERT_NE(t.world.find_object("RenderSettings"), nullptr);
  set_ambient_light(t.world, kDefaultAmbient);  // off again: no second settings object
  EXPECT_EQ(t.world.find_all<RenderSettings>().size(), 1u);
  EXPECT_EQ(ambient_light(t.world), kDefaultAmbient);
}

}  // namespace
}  // namespace hb
