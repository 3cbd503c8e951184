// Sound for the game's components: AudioClip assets, AudioSource components and the Audio
// service that makes them heard. Components include this header only; the mixer backend
// lives in platform/backend/sdl/ and headless runs are silent.
// May touch: the audio files below, the registry, the world's services.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"

namespace hb {

class Registry;
class World;

// Adds the Audio service with a silent output (headless; a second call returns the same
// service), or with the given output (window; throws if the world already has one).
Audio& install_audio(World& world);
Audio& install_audio(World& world, std::unique_ptr<AudioOutput> output);

// Registers AudioSource; a second call (the app and a test fixture both asking) does nothing.
void register_audio_types(Registry& registry);

}  // namespace hb
