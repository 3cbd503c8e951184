// Playing one clip on one object tree: the clip's tracks bound to the objects below the
// animating object, and a playhead that advances, passes events, moves the root by root
// motion and writes the pose, optionally cross-fading from the pose it found. Animator
// layers and ClipPlayer both play through this. Touches transforms of the bound objects only.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"

namespace hb {

// A clip resolved against one animating object. Paths that name no object are reported
// once, here, and their tracks skipped; so are events whose component is missing.
class ClipBinding {
 public:
  struct Target {
    const AnimationTrack* track;
    Ref<Object> object;
  };

  // With root_motion, the root's own position and rotation tracks move the root by their
  // change each frame (in its own facing) instead of setting it.
  ClipBinding(std::shared_ptr<const AnimationClip> clip, Object& root, bool root_motion);

  const AnimationClip& clip() const { return *clip_; }
  bool root_motion() const { return root_motion_; }
  const std::vector<Target>& targets() const { return targets_; }
  const std::vector<BoundCall>& events() const { return events_; }  // parallel to clip().events

  // Moves `root` by the root-motion change between two clip times within one cycle.
  void move_root(Transform& root, float from, float to) const;

 private:
  std::shared_ptr<const AnimationClip> clip_;  // held, so the track pointers stay valid
  bool root_motion_;
  std::vector<Target> targets_;
  const AnimationTrack* root_position_ = nullptr;
  const AnimationTrack* root_rotation_ = nullptr;
  std::vector<BoundCall> events_;
};

// Bindings of every clip an animating object has played, kept for its lifetime: binding
// again would repeat the missing-path warnings each time a state is entered.
class BindingCache {
 public:
  const ClipBinding& get(const std::shared_ptr<const AnimationClip>& clip, Object& root, bool root_motion);

 private:
  std::vector<std::unique_ptr<ClipBinding>> bindings_;
};

class Playback {
 public:
  // Starts from the beginning; binding may be null (a state that moves nothing). With a
  // fade, the pose found now on the bound objects blends into the clip over fade seconds.
  void start(const ClipBinding* binding, float speed, bool loop, float fade_seconds);

  // The first call after start samples time 0 and passes the events at 0; later calls move
  // the playhead by dt × speed, pass the events crossed and apply root motion to `root`.
  void advance(float dt, Transform& root, std::vector<BoundCall>& events);
  void write_pose();

  const ClipBinding* binding() const { return binding_; }
  double elapsed() const { return elapsed_; }  // clip seconds since the start, not wrapped
  float length() const;
  bool loop() const { return loop_; }
  bool ended() const { return !loop_ && elapsed_ >= length(); }
  bool fading() const { return fade_duration_ > 0; }
  void set_speed(float speed) { speed_ = speed; }

 private:
  float local_time(double elapsed) const;
  void pass_events(double from, double to, std::vector<BoundCall>& events) const;
  void move_root(Transform& root, double from, double to) const;
  void capture_pose();

  const ClipBinding* binding_ = nullptr;
  double elapsed_ = 0;
  float speed_ = 1;
  bool loop_ = false;
  bool fresh_ = true;
  float fade_duration_ = 0;
  float fade_elapsed_ = 0;
  std::vector<glm::vec4> fade_from_;  // per target: xyz, or a quaternion as xyzw
};

}  // namespace hb
