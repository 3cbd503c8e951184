// The built-in primitives: every index in range, unit-length normals, the unit sizes the
// scenes are written against, and faces that wind the way the renderer culls (clockwise
// seen from outside in right-handed terms, so counter-clockwise on screen after the view's
// mirror). A face wound the other way would vanish from the game.
#include <algorithm>

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "platform/render/primitive_mesh.h"

namespace hb {
namespace {

struct MeshCase {
  PrimitiveKind kind;
  glm::vec3 min, max;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveMeshTest, HasItsUnitSizeAndSoundTriangles) {
  const MeshData m = make_primitive_mesh(GetParam().kind);
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  glm::vec3 lo{1e9f}, hi{-1e9f};
  for (const MeshVertex& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_GE(v.uv.x, -1e-5f);
    EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], GetParam().min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], GetParam().max[axis], 1e-4f) << "axis " << axis;
  }
  int faces = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length2(face) < 1e-12f) continue;  // the poles' degenerate triangles
    const glm::vec3 outward = a.normal + b.normal + c.normal;
    EXPECT_LT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3 << " winds the wrong way";
    ++faces;
  }
  EXPECT_GT(faces, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrimitiveMeshTest,
    ::testing::Values(MeshCase{PrimitiveKind::box, glm::vec3{-0.5f}, glm::vec3{0.5f}},
                      MeshCase{PrimitiveKind::sphere, glm::vec3{-0.5f}, glm::vec3{0.5f}},
                      MeshCase{PrimitiveKind::capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      MeshCase{PrimitiveKind::cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      MeshCase{PrimitiveKind::plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
                      MeshCase{PrimitiveKind::bevel_box, glm::vec3{-0.5f}, glm::vec3{0.5f}}),
    [](const ::testing::TestParamInfo<MeshCase>& param) {
      return std::string(kPrimitiveKindNames[static_cast<std::size_t>(param.param.kind)].second);
    });

TEST(PrimitiveMesh, BoxFacesReadLeftToRightFromOutside) {
  // Seen from in front of the +Z face (looking towards -Z, left-handed), right is -X: the
  // picture's u must grow that way or every sign on a box reads mirrored.
  const MeshData m = make_primitive_mesh(PrimitiveKind::box);
  for (const MeshVertex& v : m.vertices) {
    if (v.normal.z > 0.5f) {
      EXPECT_NEAR(v.uv.x, 0.5f - v.position.x, 1e-5f);
    }
  }
}

// A bevel box as an instance shows it: a long thin shelf (2 x 0.04 x 0.4 m) with a 1 cm cut.
// Its flat faces are drawn in by exactly the cut in metres on every side, whatever the axis's
// scale; it fills the box and no more; every triangle faces out; the cut shades as a slope.
TEST(PrimitiveMesh, BevelBoxCutsTheSameWidthOnEveryEdgeWhateverItsScale) {
  const MeshData m = make_primitive_mesh(PrimitiveKind::bevel_box);
  const glm::vec3 scale{2.0f, 0.04f, 0.4f};
  const float bevel = 0.01f;
  ASSERT_FLOAT_EQ(effective_bevel(scale, bevel), bevel);
  auto world = [&](const MeshVertex& v) { return bevelled_position(v, scale, bevel) * scale; };
  glm::vec3 lo{1e9f}, hi{-1e9f};
  int flat = 0, sloped = 0;
  for (const MeshVertex& v : m.vertices) {
    const glm::vec3 p = world(v);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
    const glm::vec3 n = glm::abs(v.normal);
    const bool on_a_face = std::max({n.x, n.y, n.z}) > 0.99f;  // edge and corner normals lean
    if (on_a_face) {
      ++flat;
      for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(v.normal[axis]) > 0.5f) continue;  // the face's own axis stays on the box
        EXPECT_NEAR(std::abs(p[axis]), scale[axis] * 0.5f - bevel, 1e-5f) << "axis " << axis;
      }
    } else {
      ++sloped;
    }
  }
  EXPECT_EQ(flat, 24);
  EXPECT_EQ(sloped, 12 * 4 + 8 * 3);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], -scale[axis] * 0.5f, 1e-5f);
    EXPECT_NEAR(hi[axis], scale[axis] * 0.5f, 1e-5f);
  }
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const glm::vec3 face = glm::cross(world(m.vertices[m.indices[i + 1]]) - world(a),
                                      world(m.vertices[m.indices[i + 2]]) - world(a));
    ASSERT_GT(glm::length(face), 0.0f) << "triangle " << i / 3 << " has no area";
    EXPECT_LT(glm::dot(face, a.normal), 0.0f) << "triangle " << i / 3 << " winds the wrong way";
  }
}

TEST(PrimitiveMesh, ABevelNeverTakesMoreThanItsShareOfTheThinnestSide) {
  struct Case {
    glm::vec3 scale;
    float asked, given;
  };
  const Case cases[] = {
      {{1, 1, 1}, 0.05f, 0.05f},
      {{2, 0.02f, 0.5f}, 0.05f, 0.02f * kMaxBevelShare},  // a thin board keeps a flat face
      {{1, -1, 1}, 0.05f, 0.05f},                          // a mirrored box is as thick
      {{1, 1, 1}, -0.2f, 0.0f},                            // no negative cut
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(effective_bevel(c.scale, c.asked), c.given) << c.scale.y;
}

}  // namespace
}  // namespace hb
