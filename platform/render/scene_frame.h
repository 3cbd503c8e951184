// One frame of the 3D view as plain data, gathered from the world: the camera, the lights
// that matter most, the fog, and the meshes grouped so each group is one instanced draw
// call (primitive kind x picture x lit/emissive/glass x opaque/see-through). The colour travels
// with each instance, so a house of many colours still costs one call per group. The
// window's renderer uploads this; tests read it without a GPU.
// May touch: the world, read-only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"

namespace hb {

// Point and spot lights a frame lights with, nearest to the camera first; the shader loops
// over them for every pixel, so more would cost the phones more than it shows.
inline constexpr int kMaxSceneLights = 8;
inline constexpr std::size_t kMaxSceneParticles = 4000;

struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  // xy: picture repeats; z: distance to the camera; w: bevel width in metres (bevel boxes)
  glm::vec4 tiling{1.0f, 1.0f, 0.0f, 0.0f};
};

struct BatchKey {
  PrimitiveKind primitive = PrimitiveKind::box;
  const ui::Sprite* texture = nullptr;
  bool emissive = false;
  bool glass = false;
  bool transparent = false;  // glass or colour alpha below 1: after the opaque ones, back to front
  // Tuples' < rather than <=>: the browser build's standard library has no tuple <=> yet.
  friend bool operator<(const BatchKey& a, const BatchKey& b) {
    return std::tuple(a.transparent, a.primitive, a.texture, a.emissive, a.glass) <
           std::tuple(b.transparent, b.primitive, b.texture, b.emissive, b.glass);
  }
  friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

struct MeshBatch {
  BatchKey key;
  std::shared_ptr<const ui::Sprite> texture;  // keeps the picture alive while drawn
  std::vector<MeshInstance> instances;
  // How far the nearest of its instances' boxes is from the camera (0 with the camera inside).
  float nearest = 0;
};

struct LightData {
  LightKind kind = LightKind::point;
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 color{1.0f};  // times the intensity
  float range = 10.0f;
  float cos_outer = -1.0f;  // spot cone edges as cosines of the half angle
  float cos_inner = -1.0f;
};

struct SceneFrame {
  bool has_camera = false;
  CameraView camera;
  glm::vec3 ambient{0.0f};
  glm::vec3 fog_color{0.0f};
  float fog_density = 0.0f;
  glm::vec3 background{0.0f};
  std::optional<LightData> sun;
  std::vector<LightData> lights;
  std::vector<MeshBatch> batches;  // sorted by key: every opaque group before any see-through one
  std::vector<Particle> glow_particles;     // fire, sparks, highlights: add light
  std::vector<Particle> blended_particles;  // blood: covers what is behind
  std::size_t mesh_objects = 0;             // meshes drawn
  std::size_t culled_objects = 0;           // outside the view
  std::size_t lights_in_scene = 0;

  void clear();
};

// Fills frame from the world as seen by its view camera on a screen of this aspect. Without
// a camera only the settings are filled: nothing is drawn but the background.
void build_scene_frame(const World& world, float aspect, SceneFrame& frame);

// The light list of a frame seen through frame.camera: at most kMaxSceneLights point and spot
// lights whose reach touches the view, those whose reach holds the camera or comes nearest
// first; the strongest directional light as the sun.
void choose_lights(const World& world, SceneFrame& frame);

}  // namespace hb
