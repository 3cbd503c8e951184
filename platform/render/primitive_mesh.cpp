#include "platform/render/primitive_mesh.h"

#include <cmath>
#include <numbers>

namespace hb {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Enough facets for a round look at phone sizes while keeping a house's vertex load small
// for software rasterisers.
constexpr int kSegments = 24;
constexpr int kRings = 12;

std::uint16_t index_of(const MeshData& m) { return static_cast<std::uint16_t>(m.vertices.size()); }

// A square face of the unit box (or the plane) with outward normal n; u runs to the right
// and v upwards as a viewer in front of the face sees it, so pictures read the right way.
void add_face(MeshData& m, glm::vec3 n, glm::vec3 u, glm::vec3 v, float half) {
  const glm::vec3 origin = n * half - (u + v) * half;
  const std::uint16_t base = index_of(m);
  const float size = 2.0f * half;
  m.vertices.push_back({origin, n, {0, 0}});
  m.vertices.push_back({origin + u * size, n, {1, 0}});
  m.vertices.push_back({origin + (u + v) * size, n, {1, 1}});
  m.vertices.push_back({origin + v * size, n, {0, 1}});
  for (int i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(static_cast<std::uint16_t>(base + i));
}

MeshData box() {
  MeshData m;
  add_face(m, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.5f);
  add_face(m, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 0.5f);
  add_face(m, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f);
  add_face(m, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, 0.5f);
  add_face(m, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 0.5f);
  add_face(m, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.5f);
  return m;
}

MeshData plane() {
  MeshData m;
  add_face(m, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.5f);
  // The unit face sits half a unit up; the plane lies at y = 0.
  for (MeshVertex& v : m.vertices) v.position.y = 0.0f;
  return m;
}

// A grid of rings x segments whose point(ring, segment) returns position and normal; rings
// run from the bottom (ring 0) up, segments around Y.
template <class Point>
void add_surface(MeshData& m, int rings, Point point, float v0, float v1) {
  const std::uint16_t base = index_of(m);
  for (int r = 0; r <= rings; ++r) {
    for (int s = 0; s <= kSegments; ++s) {
      const float fr = static_cast<float>(r) / static_cast<float>(rings);
      const float fs = static_cast<float>(s) / static_cast<float>(kSegments);
      auto [position, normal] = point(fr, fs * 2.0f * kPi);
      m.vertices.push_back({position, normal, {fs, v0 + (v1 - v0) * fr}});
    }
  }
  const int row = kSegments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const auto a = static_cast<std::uint16_t>(base + r * row + s);
      const auto b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + row);
      const auto d = static_cast<std::uint16_t>(c + 1);
      // Degenerate triangles at the poles are harmless and keep the grid regular.
      for (std::uint16_t i : {a, b, c, b, d, c}) m.indices.push_back(i);
    }
  }
}

// Round the Y axis from +Z towards -X: rightwards for a viewer outside, so u reads left to
// right.
glm::vec3 around(float angle) { return {-std::sin(angle), 0.0f, std::cos(angle)}; }

// A half or whole sphere of this radius around centre, from latitude lat0 to lat1 (radians,
// -pi/2 the bottom pole).
void add_sphere_band(MeshData& m, glm::vec3 centre, float radius, float lat0, float lat1, int rings, float v0,
                     float v1) {
  add_surface(
      m, rings,
      [&](float fr, float angle) {
        const float lat = lat0 + (lat1 - lat0) * fr;
        const glm::vec3 n = around(angle) * std::cos(lat) + glm::vec3{0.0f, std::sin(lat), 0.0f};
        return std::pair{centre + n * radius, n};
      },
      v0, v1);
}

void add_tube(MeshData& m, float radius, float y0, float y1, float v0, float v1) {
  add_surface(
      m, 1,
      [&](float fr, float angle) {
        const glm::vec3 n = around(angle);
        return std::pair{n * radius + glm::vec3{0.0f, y0 + (y1 - y0) * fr, 0.0f}, n};
      },
      v0, v1);
}

void add_disc(MeshData& m, float radius, float y, bool facing_up) {
  const glm::vec3 normal{0.0f, facing_up ? 1.0f : -1.0f, 0.0f};
  const std::uint16_t centre = index_of(m);
  m.vertices.push_back({{0.0f, y, 0.0f}, normal, {0.5f, 0.5f}});
  for (int s = 0; s <= kSegments; ++s) {
    const float angle = static_cast<float>(s) / static_cast<float>(kSegments) * 2.0f * kPi;
    const glm::vec3 p = around(angle);
    m.vertices.push_back({p * radius + glm::vec3{0.0f, y, 0.0f}, normal, {0.5f + 0.5f * p.x, 0.5f + 0.5f * p.z}});
  }
  for (int s = 0; s < kSegments; ++s) {
    const auto a = static_cast<std::uint16_t>(centre + 1 + s);
    const auto b = static_cast<std::uint16_t>(a + 1);
    if (facing_up) {
      for (std::uint16_t i : {centre, a, b}) m.indices.push_back(i);
    } else {
      for (std::uint16_t i : {centre, b, a}) m.indices.push_back(i);
    }
  }
}

MeshData sphere() {
  MeshData m;
  add_sphere_band(m, {0, 0, 0}, 0.5f, -kPi / 2, kPi / 2, kRings, 0.0f, 1.0f);
  return m;
}

MeshData capsule() {
  MeshData m;
  add_sphere_band(m, {0, -0.5f, 0}, 0.5f, -kPi / 2, 0.0f, kRings / 2, 0.0f, 0.25f);
  add_tube(m, 0.5f, -0.5f, 0.5f, 0.25f, 0.75f);
  add_sphere_band(m, {0, 0.5f, 0}, 0.5f, 0.0f, kPi / 2, kRings / 2, 0.75f, 1.0f);
  return m;
}

MeshData cylinder() {
  MeshData m;
  add_tube(m, 0.5f, -1.0f, 1.0f, 0.0f, 1.0f);
  add_disc(m, 0.5f, 1.0f, true);
  add_disc(m, 0.5f, -1.0f, false);
  return m;
}

}  // namespace

MeshData make_primitive_mesh(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::box: return box();
    case PrimitiveKind::sphere: return sphere();
    case PrimitiveKind::capsule: return capsule();
    case PrimitiveKind::cylinder: return cylinder();
    case PrimitiveKind::plane: return plane();
  }
  return box();
}

}  // namespace hb
