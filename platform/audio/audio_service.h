// The Audio service: once a frame (late work) it ends the voices whose clips have run out and
// mirrors what the sources play to the AudioOutput: starts new voices, stops ended ones, and
// passes mute and volume on, the player's master, music and effects volumes applied (read
// from the store each frame, so a slider is heard at once). It also answers which captions
// are audible, for players without sound, and where the warning ones come from. Sources keep their own state, so they work even where no service is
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

struct HeardCaption {
  std::string text;
  bool warning = false;
  glm::vec3 from{0.0f};  // where the sounding object stands, in the world

  friend bool operator==(const HeardCaption&, const HeardCaption&) = default;
};

// Degrees from straight ahead to where a sound comes from, seen from above: 0 ahead, 90 to
// the right, -90 to the left, 180 behind. The listener's facing needs only its yaw.
float bearing_degrees(glm::vec3 listener, glm::vec3 listener_forward, glm::vec3 sound);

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
  // The same captions with whether each warns of danger and where its source stands.
  std::vector<HeardCaption> heard_captions() const;

  // The volume the output gets for this clip on this source: the source's own volume, times
  // the player's master volume, times their music or effects volume.
  float mixed_volume(const AudioSource& source, const AudioClip& clip) const;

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
  void read_mix();

  World& world_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Playing> playing_;
  float master_ = 1.0f, music_ = 1.0f, effects_ = 1.0f;
};

}  // namespace hb
