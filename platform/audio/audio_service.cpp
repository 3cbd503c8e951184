// The Audio service: from source state to the output, once a frame.
#include "platform/audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "platform/input/player_settings.h"
#include "platform/services/prefs.h"

namespace hb {
namespace {

// Once a frame the sources' voices are compared with playing_, which records what the output was
// last told, and only differences are sent. late_update reads the player's volumes first, then
// sync drops finished voices, stops their output and starts or updates the rest. A source enters
// through track and leaves once it is gone or has no voices. Captions come from the sources' own
// state, so they appear even when the output gave no voice.
float share(const Prefs& prefs, std::string_view key) {
  return static_cast<float>(std::clamp(prefs.get_int(key, kVolumeRange.fallback), kVolumeRange.min, kVolumeRange.max)) /
         100.0f;
}

// Looks at the source alone: turning down the player's volumes does not remove captions.
bool heard(const AudioSource& source) { return !source.mute && source.volume > 0; }

}  // namespace

Audio::Audio(World& world, std::unique_ptr<AudioOutput> output) : world_(world), output_(std::move(output)) {}

Audio::~Audio() {
  for (const Playing& p : playing_) {
    if (p.out != AudioOutput::kNoVoice) output_->stop_voice(p.out);
  }
}

void Audio::late_update(World& world) {
  read_mix();
  sync(world.time().real_time);
}

void Audio::read_mix() {
  const Prefs& prefs = world_.prefs();
  master_ = share(prefs, kMasterVolumeKey);
  music_ = share(prefs, kMusicVolumeKey);
  effects_ = share(prefs, kEffectsVolumeKey);
}

// A source volume of 1.5 counts as 1; with master 0.8 and effects 0.5, a non-music clip gets 0.4.
float Audio::mixed_volume(const AudioSource& source, const AudioClip& clip) const {
  return std::clamp(source.volume, 0.0f, 1.0f) * master_ * (clip.music ? music_ : effects_);
}

float bearing_degrees(glm::vec3 listener, glm::vec3 listener_forward, glm::vec3 sound) {
  const glm::vec2 ahead{listener_forward.x, listener_forward.z};
  const glm::vec2 to{sound.x - listener.x, sound.z - listener.z};
  // A sound directly above or below, or a listener facing straight up or down, leaves no angle to
  // measure and counts as ahead.
  if (glm::length(ahead) < 1e-6f || glm::length(to) < 1e-6f) return 0.0f;
  // The world's +X is to the right of +Z seen from above (y up), as the camera's right is.
  const float cross = ahead.y * to.x - ahead.x * to.y;
  // Facing +Z with the sound towards +X, cross is positive and the dot product 0, giving 90;
  // towards -X it gives -90.
  return glm::degrees(std::atan2(cross, glm::dot(ahead, to)));
}

// The old scene's sources are gone by now; silence them before the new scene builds rather
// than a frame later.
void Audio::scene_changed(World& world) { sync(world.time().real_time); }

void Audio::track(AudioSource& source) {
  const Ref<AudioSource> ref(source);
  if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

// The order matters: sources forget finished voices first, because stop_ended goes by what they
// still hold, and stopping before starting lets the output reuse a channel within the frame.
// Silent sources are dropped last; their next voice tracks them again.
void Audio::sync(double now) {
  for (const Ref<AudioSource>& s : sources_) {
    if (s) s->end_finished(now);
  }
  stop_ended();
  for (const Ref<AudioSource>& s : sources_) {
    if (s) start_and_update(*s);
  }
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s || s->voices().empty(); });
}

void Audio::stop_ended() {
  std::erase_if(playing_, [this](const Playing& p) {
    const AudioSource* source = p.source.get();
    // Matched by voice id, not just by source: a second play() replaces the main voice under a new
    // id, so the old one stops here while its source plays on.
    if (source && source->has_voice(p.id)) return false;
    if (p.out != AudioOutput::kNoVoice) output_->stop_voice(p.out);
    return true;
  });
}

void Audio::start_and_update(AudioSource& source) {
  const bool muted = source.mute;
  for (const AudioSource::Voice& v : source.voices()) {
    const float volume = mixed_volume(source, *v.clip);
    auto it = std::find_if(playing_.begin(), playing_.end(), [&v](const Playing& p) { return p.id == v.id; });
    if (it == playing_.end()) {
      const AudioOutput::Voice out = output_->start_voice(v.clip->file, volume, v.loop, muted);
      // Recorded even when out is kNoVoice, so a voice that failed to start is not tried again
      // every frame.
      playing_.push_back(Playing{v.id, Ref<AudioSource>(source), out, muted, volume});
      continue;
    }
    if (it->out == AudioOutput::kNoVoice) continue;
    if (it->muted != muted) output_->set_mute(it->out, muted);
    if (it->volume != volume) output_->set_volume(it->out, volume);
    it->muted = muted;
    it->volume = volume;
  }
}

std::vector<std::string> Audio::active_captions() const {
  std::vector<std::string> texts;
  for (HeardCaption& c : heard_captions()) texts.push_back(std::move(c.text));
  return texts;
}

std::vector<HeardCaption> Audio::heard_captions() const {
  const double now = world_.time().real_time;
  struct Heard {
    std::uint64_t id;
    const AudioClip* clip;
    const AudioSource* source;
  };
  std::vector<Heard> heard_now;
  for (const Ref<AudioSource>& s : sources_) {
    if (!s || !heard(*s)) continue;
    for (const AudioSource::Voice& v : s->voices()) {
      // Voices that ended since the last sync are still listed, so the time is checked here too.
      if (v.sounding(now) && !v.clip->caption.empty()) heard_now.push_back({v.id, v.clip.get(), s.get()});
    }
  }
  // Sources stand in the order they were tracked, so sort by id to get start order. When two
  // voices share a text, the earlier one then supplies the warning flag and position.
  std::sort(heard_now.begin(), heard_now.end(), [](const Heard& a, const Heard& b) { return a.id < b.id; });
  std::vector<HeardCaption> captions;
  for (const Heard& h : heard_now) {
    const bool seen = std::any_of(captions.begin(), captions.end(),
                                  [&h](const HeardCaption& c) { return c.text == h.clip->caption; });
    if (!seen) captions.push_back({h.clip->caption, h.clip->warning, h.source->transform().position()});
  }
  return captions;
}

}  // namespace hb
