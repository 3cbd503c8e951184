// The GLSL of the 3D view, without the version line (see gl_program.h). Attribute locations
// are fixed in the source so no lookup is needed at run time. The mesh program is built once
// per number of lights, per number of spot lights among them (the first SPOT_COUNT lights;
// the renderer puts the spots first), and per surface: plain, with a picture, glass
// (LIGHT_COUNT, SPOT_COUNT, TEXTURED and GLASS are defined in front of the source): a loop of
// known length unrolls, and software rasterisers, which run both sides of a branch, pay for
// no light, cone, texture fetch or reflection that is not there.
// May touch: nothing.
#pragma once

namespace hb::gl {

inline constexpr int kShaderMaxLights = 8;  // must equal kMaxSceneLights

// The instance's world position, for the mesh vertex shader. A bevel box's corners move in
// by the bevel width (i_tiling.w metres) along their inset axes, undoing the instance's
// scale so the cut is as wide on a long shelf as on a small drawer; other meshes have no
// inset (the attribute is off and reads zero).
inline constexpr const char* kMeshPositionCode = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 8) in vec4 i_tiling;
layout(location = 9) in vec3 a_inset;
uniform mat4 u_view_projection;
vec4 world_position() {
  vec3 scale = vec3(length(i_model0.xyz), length(i_model1.xyz), length(i_model2.xyz));
  vec3 local = a_position + a_inset * i_tiling.w / max(scale, vec3(1e-6));
  return mat4(i_model0, i_model1, i_model2, i_model3) * vec4(local, 1.0);
}
)";

inline constexpr const char* kMeshVertexShader = R"(
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 7) in vec4 i_color;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
flat out vec4 v_color;
out float v_fog;
uniform vec3 u_camera_position;
uniform float u_fog_density;
void main() {
  vec4 world = world_position();
  // Dividing by the squared axis scales turns the model matrix into its inverse transpose
  // for rotation and scale, which keeps normals right on stretched boxes.
  vec3 scale2 = vec3(dot(i_model0.xyz, i_model0.xyz), dot(i_model1.xyz, i_model1.xyz),
                     dot(i_model2.xyz, i_model2.xyz));
  v_normal = mat3(i_model0.xyz, i_model1.xyz, i_model2.xyz) * (a_normal / max(scale2, vec3(1e-8)));
  v_world = world.xyz;
  v_uv = a_uv * i_tiling.xy;
  v_color = i_color;
  // Fog changes slowly across a surface: worked out per vertex, it costs no pixel anything.
  float fog_depth = u_fog_density * length(world.xyz - u_camera_position);
  v_fog = exp(-fog_depth * fog_depth);
  gl_Position = u_view_projection * world;
}
)";

// Lights: position.w is 1 / range^2; direction.w the cosine of the cone's edge; color.w is
// 1 / (cosine of the full-strength cone - edge cosine). A point light has no direction, an
// edge cosine of -1 and a factor of 1, which makes its cone 1 everywhere (so a point light
// among the first SPOT_COUNT is lit right); past SPOT_COUNT the cone is left out. The light's direction is never made a unit vector:
// the two cosines scale by the inverse distance instead, one multiply rather than three.
inline constexpr const char* kMeshFragmentShader = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
flat in vec4 v_color;
in float v_fog;
uniform sampler2D u_texture;
uniform vec3 u_ambient;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec4 u_light_position[8];
uniform vec4 u_light_color[8];
uniform vec4 u_light_direction[8];
uniform vec3 u_fog_color;
uniform float u_emissive;
uniform vec3 u_camera_position;
uniform vec3 u_sky_color;
layout(location = 0) out vec4 o_color;
vec3 lit(int i, vec3 n, bool spot) {
  vec3 to_light = u_light_position[i].xyz - v_world;
  float d2 = max(dot(to_light, to_light), 1e-8);
  float inverse_distance = inversesqrt(d2);
  float fall = clamp(1.0 - d2 * u_light_position[i].w, 0.0, 1.0);
  float strength = max(dot(n, to_light), 0.0) * inverse_distance * fall * fall;
  if (spot) {
    float cone = clamp((-dot(to_light, u_light_direction[i].xyz) * inverse_distance - u_light_direction[i].w) * u_light_color[i].w, 0.0, 1.0);
    strength *= cone * cone;
  }
  return u_light_color[i].rgb * strength;
}
void main() {
  vec4 base = v_color;
#if TEXTURED
  base *= texture(u_texture, v_uv);
#endif
  vec3 n = normalize(v_normal);
  vec3 light = u_ambient + u_sun_color * max(dot(n, u_sun_direction), 0.0);
  // Two loops of known length, so the cone's constant test goes away as they unroll.
  for (int i = 0; i < SPOT_COUNT; ++i) light += lit(i, n, true);
  for (int i = SPOT_COUNT; i < LIGHT_COUNT; ++i) light += lit(i, n, false);
  vec3 color = mix(base.rgb * light, base.rgb, u_emissive);
#if GLASS
  // A pane shows what is behind it through its tint, turns into a mirror of the sky at
  // grazing angles and carries the sun's glint, so it reads as glass. Powers by repeated
  // squaring: software rasterisers pay for pow() on every pixel of a window.
  vec3 view = normalize(u_camera_position - v_world);
  float edge = 1.0 - abs(dot(n, view));
  float fresnel = edge * edge * edge;
  float glint = max(dot(n, normalize(view + u_sun_direction)), 0.0);
  glint *= glint; glint *= glint; glint *= glint; glint *= glint; glint *= glint; glint *= glint;
  glint *= dot(u_sun_color, vec3(0.5));
  color = mix(color, u_sky_color + vec3(0.08), fresnel) + vec3(glint + 0.04);
  base.a = clamp(base.a + fresnel * 0.6 + glint, 0.0, 1.0);
#endif
  color = mix(u_fog_color, color, v_fog);
  o_color = vec4(color, base.a);
}
)";

inline constexpr const char* kParticleVertexShader = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_position_size;
layout(location = 2) in vec4 i_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
out vec2 v_corner;
flat out vec4 v_color;
void main() {
  vec3 offset = (u_camera_right * a_corner.x + u_camera_up * a_corner.y) * (0.5 * i_position_size.w);
  v_corner = a_corner;
  v_color = i_color;
  gl_Position = u_view_projection * vec4(i_position_size.xyz + offset, 1.0);
}
)";

inline constexpr const char* kParticleFragmentShader = R"(
in vec2 v_corner;
flat in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
  float edge = 1.0 - smoothstep(0.5, 1.0, length(v_corner));
  o_color = vec4(v_color.rgb, v_color.a * edge);
}
)";

}  // namespace hb::gl
