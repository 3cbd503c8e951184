/*
 * Draws one scene frame with instanced OpenGL: the mesh batches first, then the blended and the
 * glowing particles. The constructor builds the shader variants, one vertex array per primitive
 * kind and the particle quad. Each draw with a camera puts the instances of all batches into one
 * buffer and walks the batches in the order given, moving the instance attributes on to each
 * batch's part. The number of lights, the spots among them and the batch's surface choose the
 * shader variant. The GL context has to be current from construction to destruction.
 */
#include "platform/backend/sdl/scene_renderer.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/sdl/scene_shaders.h"
#include "platform/render/primitive_mesh.h"

namespace hb::gl {
namespace {

// set_frame_uniforms uploads kMaxSceneLights entries per light array, so the shader's limit has to
// be the same number.
static_assert(kShaderMaxLights == kMaxSceneLights);

// Locations 0 to 2 hold the vertex's position, normal and uv. make_meshes gives 3 to 8 a divisor
// as one range, so kVertexInset, which is per vertex, has to stay outside it.
constexpr GLuint kInstanceModel = 3;  // four locations, one per column
constexpr GLuint kInstanceColor = 7;
constexpr GLuint kInstanceTiling = 8;
constexpr GLuint kVertexInset = 9;

// While a buffer is bound, GL reads the pointer argument as a byte offset into it.
const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Points the instance attributes of the bound VAO at instance `first` of the bound buffer.
void point_instances(std::size_t first) {
  // OpenGL ES 3.0 has no draw call with a base instance, so a batch's start is chosen by shifting
  // the pointers: after a batch of 10 instances the next one starts 10 strides in.
  const std::size_t base = first * sizeof(MeshInstance);
  const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(kInstanceModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                          offset(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, offset(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(kInstanceTiling, 4, GL_FLOAT, GL_FALSE, stride, offset(base + offsetof(MeshInstance, tiling)));
}

}  // namespace

SceneRenderer::SceneRenderer(GlslDialect dialect)
    : dialect_(dialect),
      particle_program_(dialect, "particle", kParticleVertexShader, kParticleFragmentShader) {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view name = renderer ? renderer : "";
  // Software rasterisers pay for every light at every pixel on the processor; a few lights
  // keep a house playable there, and the nearest ones are the ones that show.
  if (name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos ||
      name.find("SwiftShader") != std::string_view::npos) {
    max_lights_ = kSoftwareMaxLights;
  }
  // Every variant now: building one when a lamp first comes into view would stall that
  // frame, and a driver that cannot build them says so at start rather than mid-game.
  for (std::size_t lights = 0; lights <= max_lights_; ++lights) {
    for (int surface = 0; surface < kSurfaceCount; ++surface) {
      for (int spots = 0; spots < kSpotsCount; ++spots) {
        mesh_program(lights, static_cast<Spots>(spots), static_cast<Surface>(surface));
      }
    }
  }
  // Made before make_meshes, which ties this buffer to every mesh's vertex array.
  glGenBuffers(1, &instance_buffer_);
  // ES 3.0 has no exact sample count, so only the desktop dialect gets a query;
  // begin_fragment_count does nothing without one.
  if (dialect_ == GlslDialect::desktop_330) glGenQueries(1, &fragment_query_);
  make_meshes();
  make_particle_quad();
  // Unbound so that a later index buffer binding cannot change the last vertex array.
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  glDeleteBuffers(1, &instance_buffer_);
  if (fragment_query_) glDeleteQueries(1, &fragment_query_);
  glDeleteVertexArrays(1, &particle_vao_);
  glDeleteBuffers(1, &particle_quad_);
  glDeleteBuffers(1, &particle_buffer_);
}

void SceneRenderer::make_meshes() {
  for (int k = 0; k < kPrimitiveKindCount; ++k) {
    const MeshData data = make_primitive_mesh(static_cast<PrimitiveKind>(k));
    Mesh& m = meshes_[static_cast<std::size_t>(k)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(kVertexInset);
    glVertexAttribPointer(kVertexInset, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, inset)));
    glGenBuffers(1, &m.indices);
    // The index buffer binding is stored in the vertex array, so it has to be made while m.vao is
    // bound; draw_meshes then binds only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.index_count = static_cast<GLsizei>(data.indices.size());
    // glVertexAttribPointer records the buffer bound at the time of the call. The attributes set
    // above therefore stay on the mesh's own vertices, and those set from here on read the
    // instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    for (GLuint location = kInstanceModel; location <= kInstanceTiling; ++location) {
      glEnableVertexAttribArray(location);
      // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
      glVertexAttribDivisor(location, 1);
    }
    point_instances(0);
  }
}

void SceneRenderer::make_particle_quad() {
  // Corners in triangle strip order: lower left, lower right, upper left, upper right. The strip
  // draws them as two triangles.
  const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
  glGenVertexArrays(1, &particle_vao_);
  glBindVertexArray(particle_vao_);
  glGenBuffers(1, &particle_quad_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particle_buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(1);
  // Only the layout is fixed here. draw_particles fills the buffer later, and giving it a new
  // store does not disturb these attributes.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ParticleInstance, position_size)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offset(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);
}

// Finds the program for a light count, spot mode and surface, building it if its slot is empty.
// Requests that would yield the same source are folded into one slot before the lookup.
const Program& SceneRenderer::mesh_program(std::size_t lights, Spots spots, Surface surface) {
  lights = std::min<std::size_t>(lights, kMaxSceneLights);
  // With one light, "the first" and "all" are the same program.
  if (lights == 0) spots = kNoSpots;
  if (lights == 1 && spots == kAllSpots) spots = kFirstSpot;
  // With 4 lights this is 0, 1 or 4. Two spots among four lights count as 4, so the point lights
  // then go through the cone code as well, with values that leave them undimmed.
  const std::size_t spot_count = spots == kNoSpots ? 0 : spots == kFirstSpot ? 1 : lights;
  std::unique_ptr<Program>& slot = mesh_programs_[lights][spots][static_cast<std::size_t>(surface)];
  if (!slot) {
    const std::string defines = "#define LIGHT_COUNT " + std::to_string(lights) + "\n#define SPOT_COUNT " +
                                std::to_string(spot_count) + "\n#define TEXTURED " +
                                (surface == kTextured ? "1" : "0") + "\n#define GLASS " +
                                (surface == kGlass ? "1" : "0") + "\n";
    // The defines go to the fragment stage alone. Program puts the version line ahead of them,
    // where GLSL needs it.
    slot = std::make_unique<Program>(dialect_, "mesh", std::string(kMeshPositionCode) + kMeshVertexShader,
                                     defines + kMeshFragmentShader);
  }
  return *slot;
}

SceneDrawStats SceneRenderer::draw(const SceneFrame& frame, glm::ivec2 size, TextureCache& textures) {
  glViewport(0, 0, size.x, size.y);
  glClearColor(frame.background.r, frame.background.g, frame.background.b, 1.0f);
  // glClear obeys the write masks, so a mask left off by earlier drawing would keep the old depth
  // or colour.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SceneDrawStats stats;
  if (!frame.has_camera) return stats;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  upload_instances(frame);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // The query spans the meshes only, so particles are not in the count.
  const bool counting = begin_fragment_count();
  stats.draw_calls += draw_meshes(frame, textures, stats.triangles);
  if (counting) glEndQuery(GL_SAMPLES_PASSED);
  stats.instances = instances_.size();
  // This comes from the last query that was read back, so it describes an earlier frame than the
  // one just drawn.
  stats.fragments = fragments_;
  // Particles are still tested against the meshes' depth, so walls hide them, but they write none
  // and so cannot cut holes in one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  stats.draw_calls += draw_particles(frame, frame.blended_particles, false);
  stats.draw_calls += draw_particles(frame, frame.glow_particles, true);
  stats.particles = frame.blended_particles.size() + frame.glow_particles.size();
  // The particle passes turn depth writes off and blending on; both are put back here for whatever
  // draws next.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  return stats;
}


// Starts a count when the last one has been read back; waiting for a count would stall the
// frame until the rasteriser is done with it.
bool SceneRenderer::begin_fragment_count() {
  if (!fragment_query_) return false;
  // query_running_ means a query was issued and not yet read, not that it is still open: draw ends
  // it in the same frame.
  if (query_running_) {
    GLuint available = GL_FALSE;
    glGetQueryObjectuiv(fragment_query_, GL_QUERY_RESULT_AVAILABLE, &available);
    // While the result is pending no new count starts, and fragments_ keeps its older value. Only
    // a return of true obliges the caller to end the query.
    if (!available) return false;
    GLuint samples = 0;
    glGetQueryObjectuiv(fragment_query_, GL_QUERY_RESULT, &samples);
    fragments_ = samples;
  }
  glBeginQuery(GL_SAMPLES_PASSED, fragment_query_);
  query_running_ = true;
  return true;
}

void SceneRenderer::upload_instances(const SceneFrame& frame) {
  instances_.clear();
  // Batches are joined in frame order, so each starts at the sum of the sizes before it: sizes 3,
  // 5 and 2 start at 0, 3 and 8. draw_meshes steps through the buffer by the same sums.
  for (const MeshBatch& b : frame.batches) instances_.insert(instances_.end(), b.instances.begin(), b.instances.end());
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  // A fresh store each frame lets the driver keep drawing from last frame's copy.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)), instances_.data(),
               GL_STREAM_DRAW);
}

void SceneRenderer::set_frame_uniforms(const Program& program, const SceneFrame& frame) {
  // Uniform values belong to a program, so each variant used in a frame needs the full set again.
  glUseProgram(program.id());
  const glm::mat4 view_projection = frame.camera.projection * frame.camera.view;
  glUniformMatrix4fv(program.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
  // A variant may not use every uniform set here; its location is then -1, and GL ignores the
  // upload.
  glUniform1i(program.uniform("u_texture"), 0);
  glUniform3fv(program.uniform("u_ambient"), 1, glm::value_ptr(frame.ambient));
  // The direction is negated to point back towards the sun. Without a sun the colour is black, so
  // the stand-by up vector adds no light.
  const glm::vec3 sun_direction = frame.sun ? -frame.sun->direction : glm::vec3{0.0f, 1.0f, 0.0f};
  const glm::vec3 sun_color = frame.sun ? frame.sun->color : glm::vec3{0.0f};
  glUniform3fv(program.uniform("u_sun_direction"), 1, glm::value_ptr(sun_direction));
  glUniform3fv(program.uniform("u_sun_color"), 1, glm::value_ptr(sun_color));
  std::array<glm::vec4, kMaxSceneLights> position{}, color{}, direction{};
  const std::size_t count = std::min<std::size_t>(lights_.size(), kMaxSceneLights);
  for (std::size_t i = 0; i < count; ++i) {
    const LightData& l = lights_[i];
    // The fourth value is the inverse squared range: a range of 5 gives 0.04, which a squared
    // distance of 25 turns into 1 at the edge. The range has to be above zero.
    position[i] = glm::vec4(l.position, 1.0f / (l.range * l.range));
    if (l.kind == LightKind::spot) {
      // Scales the soft edge of the cone: cosines of 0.9 inside and 0.8 outside give 10. The floor
      // caps the scale at 10000 when the two coincide.
      color[i] = glm::vec4(l.color, 1.0f / std::max(l.cos_inner - l.cos_outer, 1e-4f));
      direction[i] = glm::vec4(l.direction, l.cos_outer);
    } else {
      color[i] = glm::vec4(l.color, 1.0f);
      // For a point light the zero direction makes the dot product 0, and (0 + 1) * 1 = 1 is full
      // light in a cone term of (dot - outer) * scale.
      direction[i] = glm::vec4(0.0f, 0.0f, 0.0f, -1.0f);
    }
  }
  glUniform4fv(program.uniform("u_light_position"), kMaxSceneLights, glm::value_ptr(position[0]));
  glUniform4fv(program.uniform("u_light_color"), kMaxSceneLights, glm::value_ptr(color[0]));
  glUniform4fv(program.uniform("u_light_direction"), kMaxSceneLights, glm::value_ptr(direction[0]));
  glUniform3fv(program.uniform("u_camera_position"), 1, glm::value_ptr(frame.camera.position));
  glUniform3fv(program.uniform("u_fog_color"), 1, glm::value_ptr(frame.fog_color));
  glUniform3fv(program.uniform("u_sky_color"), 1, glm::value_ptr(frame.background));
  glUniform1f(program.uniform("u_fog_density"), frame.fog_density);
}

SceneRenderer::Spots SceneRenderer::order_lights(const SceneFrame& frame) {
  const std::size_t lights = std::min(frame.lights.size(), max_lights_);
  // Takes the first lights of the frame up to the limit without sorting them, so the frame has to
  // list the ones that matter most first.
  lights_.assign(frame.lights.begin(), frame.lights.begin() + static_cast<std::ptrdiff_t>(lights));
  // The sum of the lights does not depend on their order; a cone costs every pixel.
  const auto points = std::stable_partition(lights_.begin(), lights_.end(),
                                            [](const LightData& l) { return l.kind == LightKind::spot; });
  // The partition returns the first light that is not a spot, so the distance to it is the number
  // of spots. Spot, point, spot becomes spot, spot, point and gives 2, hence kAllSpots.
  const auto spot_count = points - lights_.begin();
  return spot_count == 0 ? kNoSpots : spot_count == 1 ? kFirstSpot : kAllSpots;
}

int SceneRenderer::draw_meshes(const SceneFrame& frame, TextureCache& textures, std::size_t& triangles) {
  if (instances_.empty()) return 0;
  // point_instances records whichever buffer is bound here, so this binding has to hold through
  // the whole loop.
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
  glActiveTexture(GL_TEXTURE0);
  const Spots spots = order_lights(frame);
  const std::size_t lights = lights_.size();
  const Program* bound = nullptr;
  int calls = 0;
  std::size_t first = 0;
  bool blending = false;
  for (const MeshBatch& b : frame.batches) {
    // A glass pane shows its tint, not a picture.
    const Surface surface = b.key.glass ? kGlass : b.texture ? kTextured : kPlain;
    const Program& program = mesh_program(lights, spots, surface);
    // mesh_program returns the same object for the same variant, so comparing addresses is enough
    // to skip repeated uniform uploads.
    if (&program != bound) {
      set_frame_uniforms(program, frame);
      bound = &program;
    }
    // Blending stays on for the rest of the loop, so the frame has to list its opaque batches
    // before the transparent ones. Panes write no depth and do not hide what is drawn behind them
    // later.
    if (b.key.transparent && !blending) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      blending = true;
    }
    const Mesh& m = meshes_[static_cast<std::size_t>(b.key.primitive)];
    glBindVertexArray(m.vao);
    point_instances(first);
    if (surface == kTextured) glBindTexture(GL_TEXTURE_2D, textures.get(b.texture.get(), Wrap::repeat));
    // Set per batch, since batches that share a program can differ in it.
    glUniform1f(program.uniform("u_emissive"), b.key.emissive ? 1.0f : 0.0f);
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    ++calls;
    // Moves on to the next batch's part of the buffer, matching the order in upload_instances.
    first += b.instances.size();
    // Three indices make a triangle: 36 indices drawn for 10 instances add 120.
    triangles += static_cast<std::size_t>(m.index_count / 3) * b.instances.size();
  }
  return calls;
}

int SceneRenderer::draw_particles(const SceneFrame& frame, const std::vector<Particle>& particles, bool additive) {
  if (particles.empty()) return 0;
  particle_data_.clear();
  for (const Particle& p : particles) {
    particle_data_.push_back({glm::vec4(p.position, p.size), glm::vec4(p.color.r, p.color.g, p.color.b, p.color.a)});
  }
  glUseProgram(particle_program_.id());
  const glm::mat4 view_projection = frame.camera.projection * frame.camera.view;
  glUniformMatrix4fv(particle_program_.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view_projection));
  glUniform3fv(particle_program_.uniform("u_camera_right"), 1, glm::value_ptr(frame.camera.right));
  glUniform3fv(particle_program_.uniform("u_camera_up"), 1, glm::value_ptr(frame.camera.up));
  glEnable(GL_BLEND);
  // Additive particles add their colour, scaled by alpha, to what is there, so their order does
  // not matter; the others cover it in proportion to alpha.
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_buffer_);
  // draw can call this twice a frame on the same buffer. The new store keeps the second set of
  // particles from disturbing the first.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_data_.size() * sizeof(ParticleInstance)),
               particle_data_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particle_data_.size()));
  return 1;
}

}  // namespace hb::gl
