// AudioSource: playback state on real time; the Audio service mirrors it to the output.
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/audio_service.h"
#include "platform/core/world.h"

namespace hb {
namespace {

// Process-wide, so a voice number never repeats even when a source's memory is reused.
std::atomic<std::uint64_t> next_voice_id{1};

}  // namespace

void AudioSource::on_enable() {
  if (play_on_enable && clip) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::play() {
  if (!clip || !is_active_and_enabled()) return;
  std::erase_if(voices_, [](const Voice& v) { return v.main; });
  start_voice(clip, loop, true);
}

void AudioSource::play_one_shot(std::shared_ptr<const AudioClip> one_shot) {
  if (!one_shot || !is_active_and_enabled()) return;
  // Without a service nobody else prunes; keep the list to what still sounds.
  end_finished(now());
  start_voice(std::move(one_shot), false, false);
}

void AudioSource::stop() { voices_.clear(); }

bool AudioSource::is_playing() const {
  const double t = now();
  return std::any_of(voices_.begin(), voices_.end(), [t](const Voice& v) { return v.main && v.sounding(t); });
}

bool AudioSource::is_sounding() const {
  const double t = now();
  return std::any_of(voices_.begin(), voices_.end(), [t](const Voice& v) { return v.sounding(t); });
}

bool AudioSource::has_voice(std::uint64_t id) const {
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

void AudioSource::end_finished(double t) {
  std::erase_if(voices_, [t](const Voice& v) { return !v.sounding(t); });
}

void AudioSource::start_voice(std::shared_ptr<const AudioClip> voice_clip, bool voice_loop, bool main) {
  voices_.push_back(Voice{next_voice_id.fetch_add(1), std::move(voice_clip), now(), voice_loop, main});
  if (Audio* audio = world().service<Audio>()) audio->track(*this);
}

double AudioSource::now() const { return time().real_time; }

}  // namespace hb
