// Registering the render component types with their scene fields and operations.
#include "platform/render.h"

#include <typeindex>

#include "platform/core/registry.h"

namespace hb {

// The check on MeshRenderer stands for all five types, so they have to be registered together: if
// that one is already known, none of the others is added.
void register_render_types(Registry& registry) {
  if (registry.find(std::type_index(typeid(MeshRenderer)))) return;
  // The strings are the registry's names for the fields, separate from the C++ names, so renaming
  // a member leaves its string as it was. The primitive is written by name, such as "bevel_box",
  // through its FieldCodec.
  registry.add<MeshRenderer>("MeshRenderer")
      .field("primitive", &MeshRenderer::primitive)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("tiling", &MeshRenderer::tiling)
      .field("emissive", &MeshRenderer::emissive)
      .field("glass", &MeshRenderer::glass)
      .field("bevel", &MeshRenderer::bevel);
  registry.add<Light>("Light")
      .field("kind", &Light::kind)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spot_angle", &Light::spot_angle);
  // The enable frame and order stay out, because on_enable sets them afresh.
  registry.add<Camera>("Camera")
      .field("field_of_view", &Camera::field_of_view)
      .field("near_clip", &Camera::near_clip)
      .field("far_clip", &Camera::far_clip)
      .field("main", &Camera::main);
  registry.add<RenderSettings>("RenderSettings")
      .field("ambient_color", &RenderSettings::ambient_color)
      .field("fog_color", &RenderSettings::fog_color)
      .field("fog_density", &RenderSettings::fog_density)
      .field("background_color", &RenderSettings::background_color);
  // Play and stop are operations, not fields: without play_on_enable, an effect stays idle until
  // something calls play.
  registry.add<ParticleEffect>("ParticleEffect")
      .field("kind", &ParticleEffect::kind)
      .field("color", &ParticleEffect::color)
      .field("rate", &ParticleEffect::rate)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("size", &ParticleEffect::size)
      .field("speed", &ParticleEffect::speed)
      .field("play_on_enable", &ParticleEffect::play_on_enable)
      .op("play", &ParticleEffect::play)
      .op("stop", &ParticleEffect::stop);
}

}  // namespace hb
