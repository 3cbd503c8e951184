// A sound emitter on a scene object: its own clip, played from the start or looped, and any
// number of overlapping one-shots. Playback follows REAL time (the game's time scale does not
// hold sounds back, as a paused game's menu clicks must still be heard), and the state lives
// here, so a source answers is_playing() exactly whether or not a device makes the sound.
//
// Timing: a voice started at real time t with a clip of length L sounds while
// t <= now < t + L; at now == t + L it has ended. A looped voice sounds until stopped.
// `loop` and the clip are taken when a voice starts; changing them later affects the next
// play(). Disabling the source or deactivating its object stops every voice.
// May touch: the Audio service (to be mirrored to the output), the world's clock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace hb {

class AudioSource : public Component {
 public:
  // ---- scene fields
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  // Muted voices keep their time (a muted loop is still playing) but make no sound and
  // show no caption.
  bool mute = false;
  // Off unless the scene asks: most sources only play when a component tells them to.
  bool play_on_enable = false;
  float volume = 1;

  struct Voice {
    std::uint64_t id = 0;  // unique in the process, in start order
    std::shared_ptr<const AudioClip> clip;
    double start = 0;  // real time
    bool loop = false;
    bool main = false;  // the source's own clip rather than a one-shot

    bool sounding(double now) const { return loop || now < start + static_cast<double>(clip->length); }
  };

  // ---- life
  void on_enable() override;
  void on_disable() override;

  // ---- operations
  // Starts the source's clip from the beginning, replacing the one playing; one-shots go on.
  // Nothing happens without a clip or while the source is disabled or its object inactive.
  void play();
  // Plays another clip once, on its own voice, overlapping whatever is playing.
  void play_one_shot(std::shared_ptr<const AudioClip> one_shot);
  // Stops the clip and every one-shot.
  void stop();
  void set_mute(bool muted) { mute = muted; }

  // ---- state
  // True while the source's own clip plays (one-shots do not count).
  bool is_playing() const;
  // True while the clip or any one-shot plays.
  bool is_sounding() const;

  // ---- for the Audio service
  const std::vector<Voice>& voices() const { return voices_; }
  bool has_voice(std::uint64_t id) const;
  // Forgets the voices that have ended by real time `now`.
  void end_finished(double now);

 private:
  void start_voice(std::shared_ptr<const AudioClip> voice_clip, bool voice_loop, bool main);
  double now() const;

  std::vector<Voice> voices_;
};

}  // namespace hb
