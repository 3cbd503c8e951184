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
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

MeshData make_primitive_mesh(PrimitiveKind kind);

}  // namespace hb
