#include "platform/render/scene_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/render/primitive_mesh.h"
#include "platform/render/render_settings.h"
#include "platform/core/world.h"

namespace hb {
namespace {

glm::vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// Half extents of each primitive at its unit size, for culling.
glm::vec3 half_extent(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::box:
    case PrimitiveKind::bevel_box: return glm::vec3{0.5f};
    case PrimitiveKind::sphere: return glm::vec3{0.5f};
    case PrimitiveKind::capsule:
    case PrimitiveKind::cylinder: return {0.5f, 1.0f, 0.5f};
    case PrimitiveKind::plane: return {0.5f, 0.0f, 0.5f};
  }
  return glm::vec3{1.0f};
}

// The six planes of the view volume (inside when a*x + b*y + c*z + d >= 0).
using Frustum = std::array<glm::vec4, 6>;

Frustum frustum_of(const glm::mat4& view_projection) {
  const glm::mat4 m = glm::transpose(view_projection);  // rows of the matrix as columns
  Frustum planes{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

bool outside(const Frustum& frustum, glm::vec3 centre, float radius) {
  for (const glm::vec4& p : frustum) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
  }
  return false;
}

glm::vec3 axis_scales(const glm::mat4& model) {
  return {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))};
}

float bounding_radius(const glm::mat4& model, PrimitiveKind kind) {
  return glm::length(axis_scales(model) * half_extent(kind));
}

// From the point to the mesh's box (its axes, scaled), 0 inside it: a room's long wall is
// as near as its nearest end, not as far as its middle.
float box_distance(const glm::mat4& model, PrimitiveKind kind, glm::vec3 point) {
  const glm::vec3 offset = point - glm::vec3(model[3]);
  const glm::vec3 half = half_extent(kind);
  glm::vec3 outside{0.0f};
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 column{model[axis]};
    const float length = glm::length(column);
    if (length <= 0) continue;
    const float along = glm::dot(offset, column) / length;
    outside[axis] = std::max(std::abs(along) - half[axis] * length, 0.0f);
  }
  return glm::length(outside);
}

void read_settings(const World& world, SceneFrame& frame) {
  const RenderSettings* s = render_settings(world);
  const RenderSettings defaults;
  const RenderSettings& use = s ? *s : defaults;
  frame.ambient = rgb(use.ambient_color);
  frame.fog_color = rgb(use.fog_color);
  frame.fog_density = std::max(0.0f, use.fog_density);
  frame.background = frame.fog_density > 0 ? frame.fog_color : rgb(use.background_color);
}

void gather_meshes(const World& world, SceneFrame& frame) {
  const glm::mat4 view_projection = frame.camera.projection * frame.camera.view;
  const Frustum frustum = frustum_of(view_projection);
  std::map<BatchKey, std::size_t> index;
  for (const MeshRenderer* r : world.find_all<MeshRenderer>()) {
    if (!r->enabled()) continue;
    const glm::mat4 model = r->transform().world_matrix();
    const glm::vec3 centre{model[3]};
    if (outside(frustum, centre, bounding_radius(model, r->primitive))) {
      ++frame.culled_objects;
      continue;
    }
    const BatchKey key{r->primitive, r->texture.get(), r->emissive, r->glass, r->glass || r->color.a < 1.0f};
    auto [it, added] = index.try_emplace(key, frame.batches.size());
    const float box = box_distance(model, r->primitive, frame.camera.position);
    if (added) frame.batches.push_back(MeshBatch{key, r->texture, {}, box});
    MeshBatch& batch = frame.batches[it->second];
    batch.nearest = std::min(batch.nearest, box);
    const float distance = glm::length(centre - frame.camera.position);
    const float bevel = r->primitive == PrimitiveKind::bevel_box ? effective_bevel(axis_scales(model), r->bevel) : 0.0f;
    batch.instances.push_back(
        {model, {r->color.r, r->color.g, r->color.b, r->color.a}, {r->tiling.x, r->tiling.y, distance, bevel}});
    ++frame.mesh_objects;
  }
  // Opaque groups near to far too: the room the camera stands in hides the rooms behind its
  // walls from the depth test before they are shaded (each room's lining is a group of its
  // own). See-through groups come last, in a fixed order.
  std::sort(frame.batches.begin(), frame.batches.end(), [](const MeshBatch& a, const MeshBatch& b) {
    if (a.key.transparent != b.key.transparent) return b.key.transparent;
    if (!a.key.transparent && a.nearest != b.nearest) return a.nearest < b.nearest;
    return a.key < b.key;
  });
  // Near opaque surfaces first let the depth test skip the pixels behind them; see-through
  // ones must go far to near to blend right.
  for (MeshBatch& batch : frame.batches) {
    const bool far_first = batch.key.transparent;
    auto order = [far_first](const MeshInstance& a, const MeshInstance& b) {
      return far_first ? a.tiling.z > b.tiling.z : a.tiling.z < b.tiling.z;
    };
    std::sort(batch.instances.begin(), batch.instances.end(), order);
  }
}

void gather_particles(const World& world, SceneFrame& frame) {
  for (const ParticleEffect* e : world.find_all<ParticleEffect>()) {
    if (!e->is_playing()) continue;
    auto& out = e->kind == ParticleKind::blood ? frame.blended_particles : frame.glow_particles;
    const Transform& t = e->transform();
    const std::uint64_t seed = std::hash<std::string>{}(e->object().path());
    emit_particles(*e, t.position(), t.forward(), e->elapsed(), seed, out);
  }
  if (frame.glow_particles.size() > kMaxSceneParticles) frame.glow_particles.resize(kMaxSceneParticles);
  if (frame.blended_particles.size() > kMaxSceneParticles) frame.blended_particles.resize(kMaxSceneParticles);
}

LightData light_data(const Light& light) {
  const Transform& t = light.transform();
  LightData d;
  d.kind = light.kind;
  d.position = t.position();
  d.direction = glm::normalize(t.forward());
  d.color = rgb(light.color) * std::max(0.0f, light.intensity);
  d.range = std::max(0.01f, light.range);
  if (light.kind == LightKind::spot) {
    const float half = glm::radians(std::clamp(light.spot_angle, 1.0f, 179.0f) * 0.5f);
    d.cos_outer = std::cos(half);
    d.cos_inner = std::cos(half * 0.8f);  // a soft rim, as a real lamp's beam has
  }
  return d;
}

}  // namespace

void SceneFrame::clear() {
  has_camera = false;
  sun.reset();
  lights.clear();
  batches.clear();
  glow_particles.clear();
  blended_particles.clear();
  mesh_objects = 0;
  culled_objects = 0;
  lights_in_scene = 0;
}

void choose_lights(const World& world, SceneFrame& frame) {
  const glm::vec3 camera_position = frame.camera.position;
  const Frustum frustum = frustum_of(frame.camera.projection * frame.camera.view);
  std::vector<std::pair<float, LightData>> candidates;
  float sun_strength = -1.0f;
  for (const Light* light : world.find_all<Light>()) {
    if (!light->enabled() || light->intensity <= 0) continue;
    ++frame.lights_in_scene;
    const LightData d = light_data(*light);
    if (light->kind == LightKind::directional) {
      const float strength = light->intensity * (d.color.r + d.color.g + d.color.b);
      if (strength > sun_strength) {
        sun_strength = strength;
        frame.sun = d;
      }
      continue;
    }
    // A lamp whose light cannot reach anything in view costs every pixel and shows nothing.
    if (outside(frustum, d.position, d.range)) continue;
    // How far the camera stands outside the light's reach (negative inside it).
    candidates.emplace_back(glm::length(d.position - camera_position) - d.range, d);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [score, d] : candidates) {
    if (frame.lights.size() >= kMaxSceneLights) break;
    frame.lights.push_back(d);
  }
}

void build_scene_frame(const World& world, float aspect, SceneFrame& frame) {
  frame.clear();
  read_settings(world, frame);
  const Camera* camera = view_camera(world);
  if (!camera) return;
  frame.has_camera = true;
  frame.camera = camera_view(*camera, aspect);
  choose_lights(world, frame);
  gather_meshes(world, frame);
  gather_particles(world, frame);
}

}  // namespace hb
