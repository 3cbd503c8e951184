// The named-clip player.
#include "platform/animation/clip_player.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace hb {

// Clips are looked up by name and run one at a time through a single Playback. play and cross_fade
// both end in start, which binds the clip and rewinds the playhead; advance then moves it, writes
// the pose and clears playing_ once a non-looping clip has run out. playing_ decides whether
// anything runs, since current_ still points at the last clip after a stop.
std::shared_ptr<const AnimationClip> ClipPlayer::lookup(std::string_view name) const {
  for (const auto& c : clips) {
    if (c && c->name == name) return c;
  }
  if (clip && clip->name == name) return clip;
  return nullptr;
}

std::shared_ptr<const AnimationClip> ClipPlayer::find(std::string_view name) const {
  if (auto c = lookup(name)) return c;
  // Callers may ask every frame, so an absent name is logged once per player; warned_ is mutable
  // so that const queries such as length can record it.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    log::warning("ClipPlayer on \"" + object().path() + "\" has no clip \"" + std::string(name) + "\"");
  }
  return nullptr;
}

bool ClipPlayer::start(std::string_view name, float fade) {
  std::shared_ptr<const AnimationClip> c = find(name);
  if (!c) return false;
  // Tested before the playback is touched, so a repeated call keeps the playhead and ignores the
  // new fade. After a stop or a natural end the same clip starts again from 0.
  if (playing_ && current_ == c) return true;
  current_ = c;
  playing_ = true;
  playback_.start(&bindings_.get(c, object(), false), speed * speed_of(name), c->loop, fade);
  return true;
}

bool ClipPlayer::play(std::string_view name) { return start(name, 0); }

bool ClipPlayer::cross_fade(std::string_view name, float seconds) { return start(name, seconds); }

void ClipPlayer::stop() { playing_ = false; }

void ClipPlayer::stop(std::string_view name) {
  if (is_playing(name)) stop();
}

bool ClipPlayer::is_playing(std::string_view name) const { return playing_ && current_ && current_->name == name; }

std::string ClipPlayer::playing_clip() const { return playing_ && current_ ? current_->name : std::string(); }

float ClipPlayer::length(std::string_view name) const {
  const auto c = find(name);
  return c ? c->length : 0.0f;
}

void ClipPlayer::set_speed(std::string_view name, float clip_speed) {
  if (!find(name)) return;
  for (auto& [n, s] : clip_speeds_) {
    if (n == name) {
      s = clip_speed;
      return;
    }
  }
  clip_speeds_.emplace_back(name, clip_speed);
}

float ClipPlayer::speed_of(std::string_view name) const {
  for (const auto& [n, s] : clip_speeds_) {
    if (n == name) return s;
  }
  return 1.0f;
}

void ClipPlayer::add_clip(std::shared_ptr<const AnimationClip> new_clip) {
  // Uses lookup, not find, so adding a new name logs no warning. A name already taken keeps its
  // first clip.
  if (new_clip && !lookup(new_clip->name)) clips.push_back(std::move(new_clip));
}

void ClipPlayer::on_enable() {
  join_animation();
  if (play_automatically && clip) play(clip->name);
}

void ClipPlayer::advance(float dt, std::vector<BoundCall>& events) {
  if (!playing_) return;
  // Speeds are read each frame, so changing them affects a clip already playing.
  playback_.set_speed(speed * speed_of(current_->name));
  playback_.advance(dt, transform(), events);
  playback_.write_pose();
  // Checked after write_pose, so the frame that crosses the end still writes the last pose.
  if (playback_.ended()) playing_ = false;
}

}  // namespace hb
