// Clip binding and playhead.
#include "platform/animation/clip_playback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace hb {
namespace {

// A frame longer than this many cycles of a looping clip (a hitch, a huge time step) passes
// only the last cycles' events and motion: replaying thousands would stall the frame.
constexpr double kMaxCyclesPerStep = 64;

// Tracks store rotations as x, y, z, w, but glm's quaternion constructor takes w first. Both
// helpers are needed to keep that order straight.
glm::quat to_quat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 to_vec4(const glm::quat& q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// Looks at the root's own components only, not its children's, and returns the first match or
// null.
Component* find_component(const Object& root, const TypeInfo& type) {
  for (const auto& c : root.components()) {
    if (type.is_instance(*c)) return c.get();
  }
  return nullptr;
}

}  // namespace

// Resolves the clip's paths and event components against one root, once, so playing needs no
// lookups by name. A path missing from the hierarchy is warned about once, however many tracks use
// it.
ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, Object& root, bool root_motion)
    : clip_(std::move(clip)), root_motion_(root_motion) {
  std::vector<std::string> missing;
  for (const AnimationTrack& track : clip_->tracks) {
    // Scale on the root is still written as a pose under root motion; only position and rotation
    // are turned into movement.
    const bool moves_root = track.path.empty() && track.property != TrackProperty::scale;
    if (root_motion_ && moves_root) {
      (track.property == TrackProperty::position ? root_position_ : root_rotation_) = &track;
      continue;
    }
    Object* target = track.path.empty() ? &root : root.find_child(track.path);
    if (target) {
      targets_.push_back(Target{&track, Ref<Object>(target)});
    } else if (std::find(missing.begin(), missing.end(), track.path) == missing.end()) {
      missing.push_back(track.path);
      log::warning("animation clip \"" + clip_->name + "\": no object \"" + track.path + "\" below \"" +
                   root.path() + "\"; its tracks are skipped");
    }
  }
  // A call is added even when its component is missing, because pass_events uses one index for
  // both the clip's events and these calls. The null target is what makes it skip the event.
  for (const AnimationEvent& event : clip_->events) {
    BoundCall call;
    call.op = event.op;
    call.arg = event.arg;
    call.target = find_component(root, *event.component);
    if (!call.target) {
      log::warning("animation clip \"" + clip_->name + "\": \"" + root.path() + "\" has no " +
                   event.component->name + " for the event " + event.op->name + "; it is skipped");
    }
    events_.push_back(std::move(call));
  }
}

// Takes two times within a single cycle; the caller splits steps that wrap. If the clip goes from
// z 0.2 to 0.5, the object moves 0.3 along its own z, whichever way it faces.
void ClipBinding::move_root(Transform& root, float from, float to) const {
  if (!root_position_ && !root_rotation_) return;
  const glm::vec3 pa = root_position_ ? root_position_->sample_vector(from) : glm::vec3(0.0f);
  const glm::vec3 pb = root_position_ ? root_position_->sample_vector(to) : glm::vec3(0.0f);
  const glm::quat ra = root_rotation_ ? root_rotation_->sample_rotation(from) : glm::quat(1, 0, 0, 0);
  const glm::quat rb = root_rotation_ ? root_rotation_->sample_rotation(to) : glm::quat(1, 0, 0, 0);
  // The change is read in the clip's frame at `from`, then applied in the root's own facing,
  // so a walk cycle carries the object wherever it has been turned to.
  const glm::quat back = glm::inverse(ra);
  // Has to come before the rotation update, so that the step follows the facing the object had at
  // `from`.
  root.local_position += root.local_rotation * (back * (pb - pa));
  root.local_rotation = glm::normalize(root.local_rotation * (back * rb));
}

// The root is not part of the key, so one cache must serve one root only. Each binding is its own
// heap allocation, so the pointer a Playback holds stays valid when the list grows.
const ClipBinding& BindingCache::get(const std::shared_ptr<const AnimationClip>& clip, Object& root,
                                     bool root_motion) {
  for (const auto& b : bindings_) {
    if (&b->clip() == clip.get() && b->root_motion() == root_motion) return *b;
  }
  bindings_.push_back(std::make_unique<ClipBinding>(clip, root, root_motion));
  return *bindings_.back();
}

// ---------------------------------------------------------------- playhead

void Playback::start(const ClipBinding* binding, float speed, bool loop, float fade_seconds) {
  binding_ = binding;
  elapsed_ = 0;
  speed_ = speed;
  // Looping is dropped for an empty binding or a zero-length clip, since the looping code divides
  // by the length.
  loop_ = loop && binding && binding->clip().length > 0;
  fresh_ = true;
  fade_duration_ = fade_seconds > 0 ? fade_seconds : 0;
  fade_elapsed_ = 0;
  fade_from_.clear();
  // Needs the new binding, whose targets say what to record, and must run before write_pose
  // overwrites the old pose.
  if (fade_duration_ > 0) capture_pose();
}

float Playback::length() const { return binding_ ? binding_->clip().length : 0.0f; }

// Turns total played time into a time within the clip. For a length of 2 and 5 seconds played, a
// looping clip is at 1, while a non-looping one stays at 2 and holds its last pose.
float Playback::local_time(double elapsed) const {
  const double length_s = length();
  if (length_s <= 0 || elapsed <= 0) return 0;
  if (!loop_) return static_cast<float>(std::min(elapsed, length_s));
  return static_cast<float>(std::fmod(elapsed, length_s));
}

void Playback::advance(float dt, Transform& root, std::vector<BoundCall>& events) {
  // The first call ignores `dt` so that the clip's first pose gets shown. Its window from -1 to 0
  // picks up events at time 0, which later windows leave out because they exclude their start.
  if (fresh_) {
    fresh_ = false;
    pass_events(-1.0, 0.0, events);
    return;
  }
  if (dt <= 0) return;
  const double from = elapsed_;
  // The playhead runs in clip seconds, the fade in unscaled ones: at speed 2 a `dt` of 0.1 adds
  // 0.2 here but 0.1 to the fade.
  elapsed_ += static_cast<double>(dt) * speed_;
  fade_elapsed_ += dt;
  pass_events(from, elapsed_, events);
  move_root(root, from, elapsed_);
}

// Queues the events in the window after `from` up to and including `to`, so consecutive steps
// neither repeat nor lose one at the boundary. With a looping length of 2 and an event at 0.5, a
// step from 1.8 to 2.6 tests 0.5 and 2.5 and queues the second. The calls are only collected here,
// not run.
void Playback::pass_events(double from, double to, std::vector<BoundCall>& events) const {
  if (!binding_ || binding_->events().empty()) return;
  const auto& clip_events = binding_->clip().events;
  const double length_s = length();
  double first = 0;
  double last = 0;
  if (loop_) {
    // Without the clamp, the first window's start of -1 would give cycle -1, and an event at the
    // very end of the clip would land on time 0 and fire at the start.
    first = std::floor(std::max(from, 0.0) / length_s);
    last = std::floor(to / length_s);
    first = std::max(first, last - kMaxCyclesPerStep);
  }
  for (double k = first; k <= last; ++k) {
    for (std::size_t i = 0; i < clip_events.size(); ++i) {
      const double t = k * length_s + clip_events[i].time;
      if (t > from && t <= to && binding_->events()[i].target) events.push_back(binding_->events()[i]);
    }
  }
}

void Playback::move_root(Transform& root, double from, double to) const {
  if (!binding_ || !binding_->root_motion()) return;
  const double length_s = length();
  if (!loop_) {
    // Both ends are clamped to the length, so a finished clip stops moving the object.
    const double a = std::min(from, length_s);
    const double b = std::min(to, length_s);
    if (b > a) binding_->move_root(root, static_cast<float>(a), static_cast<float>(b));
    return;
  }
  const double k0 = std::floor(from / length_s);
  const double k1 = std::floor(to / length_s);
  if (k0 == k1) {
    binding_->move_root(root, static_cast<float>(from - k0 * length_s), static_cast<float>(to - k0 * length_s));
    return;
  }
  // A step that wraps is applied as the rest of the old cycle, the whole cycles between and the
  // start of the new one, because sampling across the wrap would pull the object back. With a
  // length of 2, 1.5 to 4.5 becomes 1.5 to 2, 0 to 2 and 0 to 0.5.
  binding_->move_root(root, static_cast<float>(from - k0 * length_s), static_cast<float>(length_s));
  for (double k = std::max(k0 + 1, k1 - kMaxCyclesPerStep); k < k1; ++k) {
    binding_->move_root(root, 0.0f, static_cast<float>(length_s));
  }
  binding_->move_root(root, 0.0f, static_cast<float>(to - k1 * length_s));
}

// Fills `fade_from_` in the order of the binding's targets, which write_pose relies on. Root
// motion tracks are not among the targets, so they are not blended.
void Playback::capture_pose() {
  if (!binding_) return;
  const auto& targets = binding_->targets();
  fade_from_.assign(targets.size(), glm::vec4(0.0f));
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Object* o = targets[i].object.get();
    if (!o) continue;
    const Transform& t = o->transform();
    switch (targets[i].track->property) {
      case TrackProperty::position: fade_from_[i] = glm::vec4(t.local_position, 0.0f); break;
      case TrackProperty::rotation: fade_from_[i] = to_vec4(t.local_rotation); break;
      case TrackProperty::scale: fade_from_[i] = glm::vec4(t.local_scale, 0.0f); break;
    }
  }
}

void Playback::write_pose() {
  if (!binding_) return;
  const float time = local_time(elapsed_);
  float weight = 1;
  // A fade of 0.2 seconds that has run for 0.05 gives a weight of 0.25. Once the weight reaches 1
  // the recorded pose is dropped, and it is not read again because it is used only below 1.
  if (fade_duration_ > 0) {
    weight = fade_elapsed_ / fade_duration_;
    if (weight >= 1) {
      weight = 1;
      fade_duration_ = 0;
      fade_from_.clear();
    }
  }
  const auto& targets = binding_->targets();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    Object* o = targets[i].object.get();
    if (!o) continue;
    Transform& t = o->transform();
    const AnimationTrack& track = *targets[i].track;
    if (track.property == TrackProperty::rotation) {
      glm::quat q = track.sample_rotation(time);
      if (weight < 1) {
        const glm::quat from = to_quat(fade_from_[i]);
        // q and -q are the same rotation; flipping the sign makes the blend take the shorter way
        // round.
        if (glm::dot(from, q) < 0) q = -q;
        q = glm::normalize(glm::slerp(from, q, weight));
      }
      t.local_rotation = q;
      continue;
    }
    glm::vec3 v = track.sample_vector(time);
    if (weight < 1) v = glm::mix(glm::vec3(fade_from_[i]), v, weight);
    (track.property == TrackProperty::position ? t.local_position : t.local_scale) = v;
  }
}

}  // namespace hb
