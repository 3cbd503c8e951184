// Installing the Audio service and registering the audio component types.
#include "platform/audio.h"

#include <stdexcept>
#include <typeindex>

#include "platform/backend/headless/null_audio_output.h"
#include "platform/core/registry.h"

namespace hb {

Audio& install_audio(World& world) {
  if (Audio* existing = world.service<Audio>()) return *existing;
  return world.add_service<Audio>(world, std::make_unique<NullAudioOutput>());
}

// A second output would be dropped without a word; that is a start-up bug, so say so.
Audio& install_audio(World& world, std::unique_ptr<AudioOutput> output) {
  if (world.service<Audio>()) throw std::logic_error("install_audio: this world already has an Audio service");
  return world.add_service<Audio>(world, std::move(output));
}

void register_audio_types(Registry& registry) {
  if (registry.find(std::type_index(typeid(AudioSource)))) return;
  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("play_on_enable", &AudioSource::play_on_enable)
      .field("volume", &AudioSource::volume)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop)
      .op("set_mute", &AudioSource::set_mute);
}

}  // namespace hb
