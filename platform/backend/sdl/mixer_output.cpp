// SDL2_mixer output: chunks cached per file, one channel per voice.
#include "platform/backend/sdl/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/log.h"

namespace hb {
namespace {

constexpr int kRate = 22050;  // the rate every generated sound has, so nothing resamples
constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 64;
constexpr int kChunkBytes = 1024;  // about 23 ms at 22050 Hz stereo: low latency for clicks

}  // namespace

MixerOutput::MixerOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
    // Copied before the subsystem is shut down, since later SDL calls may overwrite the message.
    const std::string error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("SDL_mixer: " + error);
  }
  // Sized by what the mixer really allocated, so the table has one slot per channel.
  channel_voice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kStartChannels)), kNoVoice);
}

MixerOutput::~MixerOutput() {
  // Playback stops before the chunks it reads from are freed, and the chunks go before the device
  // closes.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The channel's volume is set before it plays, so a muted voice never lets a sample out.
AudioOutput::Voice MixerOutput::start_voice(const std::string& file, float volume, bool loop, bool muted) {
  Mix_Chunk* chunk = chunk_for(file);
  if (!chunk) return kNoVoice;
  const int channel = free_channel();
  if (channel < 0) return kNoVoice;
  const Playing p{channel, volume, muted};
  apply_volume(p);
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return kNoVoice;
  // Ids count up, so an old id cannot match a channel that was given to a later voice. The older
  // voice's entry stays in playing_ until stop_voice erases it.
  const Voice voice = ++last_;
  channel_voice_[static_cast<std::size_t>(channel)] = voice;
  playing_.emplace(voice, p);
  return voice;
}

void MixerOutput::stop_voice(Voice voice) {
  auto it = playing_.find(voice);
  if (it == playing_.end()) return;
  // Once this voice has ended, its channel may belong to a later one, which must not be cut off.
  if (owns(voice, it->second)) Mix_HaltChannel(it->second.channel);
  playing_.erase(it);
}

void MixerOutput::set_mute(Voice voice, bool muted) {
  auto it = playing_.find(voice);
  if (it == playing_.end()) return;
  // Mute is kept apart from the volume, so unmuting brings back the last volume set, even one set
  // while muted.
  it->second.muted = muted;
  if (owns(voice, it->second)) apply_volume(it->second);
}

void MixerOutput::set_volume(Voice voice, float volume) {
  auto it = playing_.find(voice);
  if (it == playing_.end()) return;
  it->second.volume = volume;
  if (owns(voice, it->second)) apply_volume(it->second);
}

Mix_Chunk* MixerOutput::chunk_for(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) log::warning("sound " + file + " cannot be played: " + Mix_GetError());
  // A failed load is stored as well, so its warning is logged once per file.
  chunks_.emplace(file, chunk);
  return chunk;
}

int MixerOutput::free_channel() {
  const int count = static_cast<int>(channel_voice_.size());
  for (int channel = 0; channel < count; ++channel) {
    if (!Mix_Playing(channel)) return channel;
  }
  if (count >= kMaxChannels) return -1;
  // Doubles 16 to 32 to 64. The old count is the index of the first new channel, which is idle; if
  // the mixer gave no more channels, the result is -1.
  channel_voice_.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(kMaxChannels, count * 2))), kNoVoice);
  return static_cast<int>(channel_voice_.size()) > count ? count : -1;
}

bool MixerOutput::owns(Voice voice, const Playing& p) const {
  return channel_voice_[static_cast<std::size_t>(p.channel)] == voice;
}

void MixerOutput::apply_volume(const Playing& p) const {
  const float level = p.muted ? 0.0f : std::clamp(p.volume, 0.0f, 1.0f);
  // The added half rounds to the nearest step: with SDL's maximum of 128, a level of 0.7 gives
  // 89.6 + 0.5, cut to 90.
  Mix_Volume(p.channel, static_cast<int>(level * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace hb
