// The vertex data of the built-in primitives at their unit sizes (see mesh_renderer.h), made
// once by the renderer and drawn instanced. The game's world is left-handed (+X right, +Y
// up, +Z forward), so seen from outside a front face winds clockwise in right-handed terms;
// the view's mirror to OpenGL's eye space makes that counter-clockwise on the screen.
// May touch: nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh_renderer.h"

namespace hb {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  // Bevel boxes only: the axes along which this corner moves in by the bevel width, in
  // world metres (the renderer divides by the instance's scale); zero elsewhere.
  glm::vec3 inset{0.0f};
};

// Where a vertex of the unit mesh lands for an instance of this scale (per axis) and bevel
// width in metres: the renderer's vertex shader does the same sum.
glm::vec3 bevelled_position(const MeshVertex& v, glm::vec3 scale, float bevel);
// The bevel width a box of this scale gets when `bevel` metres are asked for.
float effective_bevel(glm::vec3 scale, float bevel);

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

MeshData make_primitive_mesh(PrimitiveKind kind);

}  // namespace hb
