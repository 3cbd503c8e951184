// The Audio service: from source state to the output, once a frame.
#include "platform/audio/audio_service.h"

#include <algorithm>
#include <utility>

namespace hb {
namespace {

float output_volume(const AudioSource& source) { return std::clamp(source.volume, 0.0f, 1.0f); }

bool heard(const AudioSource& source) { return !source.mute && source.volume > 0; }

}  // namespace

Audio::Audio(World& world, std::unique_ptr<AudioOutput> output) : world_(world), output_(std::move(output)) {}

Audio::~Audio() {
  for (const Playing& p : playing_) {
    if (p.out != AudioOutput::kNoVoice) output_->stop_voice(p.out);
  }
}

void Audio::late_update(World& world) { sync(world.time().real_time); }

// The old scene's sources are gone by now; silence them before the new scene builds rather
// than a frame later.
void Audio::scene_changed(World& world) { sync(world.time().real_time); }

void Audio::track(AudioSource& source) {
  const Ref<AudioSource> ref(source);
  if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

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
    if (source && source->has_voice(p.id)) return false;
    if (p.out != AudioOutput::kNoVoice) output_->stop_voice(p.out);
    return true;
  });
}

void Audio::start_and_update(AudioSource& source) {
  const bool muted = source.mute;
  const float volume = output_volume(source);
  for (const AudioSource::Voice& v : source.voices()) {
    auto it = std::find_if(playing_.begin(), playing_.end(), [&v](const Playing& p) { return p.id == v.id; });
    if (it == playing_.end()) {
      const AudioOutput::Voice out = output_->start_voice(v.clip->file, volume, v.loop, muted);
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
  const double now = world_.time().real_time;
  std::vector<std::pair<std::uint64_t, const std::string*>> heard_now;
  for (const Ref<AudioSource>& s : sources_) {
    if (!s || !heard(*s)) continue;
    for (const AudioSource::Voice& v : s->voices()) {
      if (v.sounding(now) && !v.clip->caption.empty()) heard_now.emplace_back(v.id, &v.clip->caption);
    }
  }
  std::sort(heard_now.begin(), heard_now.end());
  std::vector<std::string> captions;
  for (const auto& [id, text] : heard_now) {
    if (std::find(captions.begin(), captions.end(), *text) == captions.end()) captions.push_back(*text);
  }
  return captions;
}

}  // namespace hb
