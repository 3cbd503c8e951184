#include "platform/render/primitive_mesh.h"

#include <algorithm>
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

// The bevel box: each face's quad drawn in by the bevel, a strip across each of the twelve
// edges and a triangle on each of the eight corners. Every vertex is a corner of the unit
// box; its inset says along which axes the bevel pulls it in.
struct FaceAxes {
  glm::vec3 n, u, v;
};
constexpr FaceAxes kBoxFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

// The vertex at box corner `corner` (each axis +-1) as it belongs to the face along `face`.
MeshVertex bevel_vertex(glm::vec3 corner, const FaceAxes& face, glm::vec3 normal) {
  const glm::vec3 position = corner * 0.5f;
  const glm::vec3 on_face = glm::abs(face.n);
  const glm::vec2 uv{glm::dot(position, face.u) + 0.5f, glm::dot(position, face.v) + 0.5f};
  return {position, normal, uv, -corner * (glm::vec3{1.0f} - on_face)};
}

const FaceAxes& face_along(glm::vec3 normal) {
  for (const FaceAxes& f : kBoxFaces) {
    if (f.n == normal) return f;
  }
  return kBoxFaces[0];
}

// Adds a polygon (3 or 4 vertices, in order round its edge) facing outward along its normal.
void add_polygon(MeshData& m, std::vector<MeshVertex> corners) {
  // Wound so that a sample bevel shows it from outside; the test holds it to that.
  const glm::vec3 a = bevelled_position(corners[0], glm::vec3{1.0f}, 0.1f);
  const glm::vec3 b = bevelled_position(corners[1], glm::vec3{1.0f}, 0.1f);
  const glm::vec3 c = bevelled_position(corners[2], glm::vec3{1.0f}, 0.1f);
  if (glm::dot(glm::cross(b - a, c - a), corners[0].normal) > 0.0f) std::reverse(corners.begin() + 1, corners.end());
  const std::uint16_t base = index_of(m);
  for (const MeshVertex& v : corners) m.vertices.push_back(v);
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    for (std::size_t k : {std::size_t{0}, i, i + 1}) m.indices.push_back(static_cast<std::uint16_t>(base + k));
  }
}

MeshData bevel_box() {
  MeshData m;
  for (const FaceAxes& f : kBoxFaces) {
    std::vector<MeshVertex> quad;
    for (glm::vec2 t : {glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{1, 1}, glm::vec2{-1, 1}}) {
      quad.push_back(bevel_vertex(f.n + f.u * t.x + f.v * t.y, f, f.n));
    }
    add_polygon(m, quad);
  }
  // Edges: the pair of faces (axis a, axis b) meeting along the third axis c.
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      const int c = 3 - a - b;
      for (float sa : {-1.0f, 1.0f}) {
        for (float sb : {-1.0f, 1.0f}) {
          glm::vec3 na{0.0f}, nb{0.0f}, along{0.0f};
          na[a] = sa;
          nb[b] = sb;
          along[c] = 1.0f;
          const glm::vec3 normal = glm::normalize(na + nb);
          const glm::vec3 edge = na + nb;
          add_polygon(m, {bevel_vertex(edge - along, face_along(na), normal),
                          bevel_vertex(edge + along, face_along(na), normal),
                          bevel_vertex(edge + along, face_along(nb), normal),
                          bevel_vertex(edge - along, face_along(nb), normal)});
        }
      }
    }
  }
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        const glm::vec3 corner{sx, sy, sz};
        const glm::vec3 normal = glm::normalize(corner);
        add_polygon(m, {bevel_vertex(corner, face_along({sx, 0, 0}), normal),
                        bevel_vertex(corner, face_along({0, sy, 0}), normal),
                        bevel_vertex(corner, face_along({0, 0, sz}), normal)});
      }
    }
  }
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
    case PrimitiveKind::bevel_box: return bevel_box();
  }
  return box();
}

float effective_bevel(glm::vec3 scale, float bevel) {
  const glm::vec3 size = glm::abs(scale);
  return std::clamp(bevel, 0.0f, kMaxBevelShare * std::min({size.x, size.y, size.z}));
}

glm::vec3 bevelled_position(const MeshVertex& v, glm::vec3 scale, float bevel) {
  const float w = effective_bevel(scale, bevel);
  return v.position + v.inset * w / glm::max(glm::abs(scale), glm::vec3{1e-6f});
}

}  // namespace hb
