// The 3D view as components see it: meshes, lights, cameras, the scene's light and fog
// settings and particle effects. Components include this header only; the OpenGL renderer
// that draws them lives in platform/backend/sdl/, and headless runs carry the data untouched.
// May touch: the render files below and the registry.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"

namespace hb {

class Registry;

// MeshRenderer, Light, Camera, RenderSettings, ParticleEffect; a second call does nothing.
void register_render_types(Registry& registry);

}  // namespace hb
