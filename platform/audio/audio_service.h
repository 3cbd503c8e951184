// The Audio service: once a frame (late work) it ends the voices whose clips have run out and
// mirrors what the sources play to the AudioOutput: starts new voices, stops ended ones, and
// passes mute and volume on. It also answers which captions are audible, for players
// without sound. Sources keep their own state, so they work even where no service is
// installed; the service only makes it heard.
// May touch: AudioSource, the AudioOutput interface, the world's clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace hb {

class Audio : public Service {
 public:
  Audio(World& world, std::unique_ptr<AudioOutput> output);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  void late_update(World& world) override;
  void scene_changed(World& world) override;

  // Captions of the voices sounding now that are heard (not muted, volume above 0), in the
  // order they started, each text once.
  std::vector<std::string> active_captions() const;

  // A source that started a voice; the service follows it until it falls silent.
  void track(AudioSource& source);

  AudioOutput& output() { return *output_; }
  // Voices the output is playing for us, for tests and the debug overlay.
  std::size_t output_voices() const { return playing_.size(); }

 private:
  struct Playing {
    std::uint64_t id;
    Ref<AudioSource> source;
    AudioOutput::Voice out;
    bool muted;
    float volume;
  };

  void sync(double now);
  void stop_ended();
  void start_and_update(AudioSource& source);

  World& world_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Playing> playing_;
};

}  // namespace hb
