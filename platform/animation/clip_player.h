// ClipPlayer: plays named clips on its object's children, one at a time, without a state
// machine (the neighbour's body, small props).
//
//  - play(name) starts the clip from the beginning, unless that clip is already playing,
//    in which case it runs on undisturbed: the neighbour's animation component asks for
//    the clip of its current state every frame.
//  - cross_fade(name, seconds) starts it from the beginning, blending from the current pose.
//  - A clip that does not loop stops at its end and leaves its last pose; is_playing(name)
//    is then false. stop() stops where it is and leaves the pose as it is.
//  - speed scales every clip; set_speed(name, s) scales one clip on top (5 for a fast punch).
//  - length(name) is the clip's own length, whatever the speed.
// Clips are named by their asset name; `clip` is played when the player is enabled if
// play_automatically is set, and counts as one of the named clips.
// Touches the transforms below its object and, through clip events, registered operations.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/animated.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_playback.h"

namespace hb {

class ClipPlayer : public Animated {
 public:
  std::shared_ptr<const AnimationClip> clip;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  bool play_automatically = true;
  float speed = 1;

  // false (with a warning) when no such clip is named here.
  bool play(std::string_view name);
  bool cross_fade(std::string_view name, float seconds);
  void stop();
  void stop(std::string_view name);  // only if that clip is the one playing
  bool is_playing(std::string_view name) const;
  bool is_playing() const { return playing_; }
  std::string playing_clip() const;  // "" when none
  float length(std::string_view name) const;  // 0 for an unknown clip
  void set_speed(std::string_view name, float clip_speed);
  float speed_of(std::string_view name) const;  // 1 unless set
  void add_clip(std::shared_ptr<const AnimationClip> new_clip);

  // Registered operations, for buttons and clip events.
  void op_play(const std::string& name) { play(name); }
  void op_stop() { stop(); }

  void on_enable() override;
  void advance(float dt, std::vector<BoundCall>& events) override;

 private:
  std::shared_ptr<const AnimationClip> lookup(std::string_view name) const;
  std::shared_ptr<const AnimationClip> find(std::string_view name) const;  // warns once when absent
  bool start(std::string_view name, float fade);

  Playback playback_;
  bool playing_ = false;
  std::shared_ptr<const AnimationClip> current_;
  std::vector<std::pair<std::string, float>> clip_speeds_;
  BindingCache bindings_;
  mutable std::vector<std::string> warned_;
};

}  // namespace hb
