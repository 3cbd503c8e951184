// Draws a SceneFrame with OpenGL: one instanced draw call per mesh group, near meshes first so
// the depth test spares the pixels behind them, lit by ambient light, a sun and up to
// kMaxSceneLights point and spot lights per pixel (kSoftwareMaxLights on a software
// rasteriser), with fog; then the particles as camera-facing soft dots. Uses only what
// OpenGL ES 3.0 also has.
// May touch: the GL context and the texture cache.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/sdl/gl_program.h"
#include "platform/backend/sdl/texture_cache.h"
#include "platform/render/scene_frame.h"

namespace hb::gl {

inline constexpr std::size_t kSoftwareMaxLights = 3;

struct SceneDrawStats {
  int draw_calls = 0;
  std::size_t instances = 0;
  std::size_t particles = 0;
  std::size_t triangles = 0;  // of the meshes, what the rasteriser sets up and clips
  // Mesh pixels that passed the depth test, a frame or two late; 0 where the driver cannot
  // count them (OpenGL ES has no such query).
  std::size_t fragments = 0;
};

class SceneRenderer {
 public:
  explicit SceneRenderer(GlslDialect dialect);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears and draws into the bound framebuffer of this size.
  SceneDrawStats draw(const SceneFrame& frame, glm::ivec2 size, TextureCache& textures);

  // Point and spot lights a pixel is lit by at most on this driver.
  std::size_t max_lights() const { return max_lights_; }

 private:
  struct Mesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei index_count = 0;
  };
  struct ParticleInstance {
    glm::vec4 position_size;
    glm::vec4 color;
  };

  void make_meshes();
  void make_particle_quad();
  enum Surface { kPlain, kTextured, kGlass, kSurfaceCount };
  // Which of the lights get a cone: none, the first, or all (two spots or more in view).
  enum Spots { kNoSpots, kFirstSpot, kAllSpots, kSpotsCount };
  const Program& mesh_program(std::size_t lights, Spots spots, Surface surface);
  // The lights a pixel is lit by this frame, spots first; which program variant they need.
  Spots order_lights(const SceneFrame& frame);
  void set_frame_uniforms(const Program& program, const SceneFrame& frame);
  void upload_instances(const SceneFrame& frame);
  int draw_meshes(const SceneFrame& frame, TextureCache& textures, std::size_t& triangles);
  int draw_particles(const SceneFrame& frame, const std::vector<Particle>& particles, bool additive);
  bool begin_fragment_count();

  GlslDialect dialect_;
  std::size_t max_lights_ = kMaxSceneLights;
  Program particle_program_;
  // By light count, then by the lights with a cone, then by surface.
  using SurfacePrograms = std::array<std::unique_ptr<Program>, kSurfaceCount>;
  std::array<std::array<SurfacePrograms, kSpotsCount>, kMaxSceneLights + 1> mesh_programs_{};
  std::vector<LightData> lights_;  // this frame's, spots first
  std::array<Mesh, kPrimitiveKindCount> meshes_{};
  GLuint instance_buffer_ = 0;
  GLuint fragment_query_ = 0;  // desktop only
  bool query_running_ = false;
  std::size_t fragments_ = 0;  // the last count read back
  GLuint particle_vao_ = 0;
  GLuint particle_quad_ = 0;
  GLuint particle_buffer_ = 0;
  std::vector<MeshInstance> instances_;          // this frame's instances, every group in a row
  std::vector<ParticleInstance> particle_data_;  // reused every frame
};

}  // namespace hb::gl
