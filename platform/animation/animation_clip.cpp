// Clip sampling and the clip file reader.
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/asset_json.h"
#include "platform/core/transform.h"

namespace hb {
namespace {

using anim_json::child;
using anim_json::Json;
using anim_json::Source;

// Index of the key at or before `time`, and the fraction towards the next one.
std::pair<std::size_t, float> locate(const std::vector<TrackKey>& keys, float time) {
  // A fraction of 0 tells the samplers to use key i alone, so they do not read keys[i + 1]. This
  // is also how the first value holds before the track starts.
  if (keys.size() < 2 || time <= keys.front().time) return {0, 0.0f};
  if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
  // The two returns above leave a time strictly between the first and last key, so both i and i +
  // 1 are valid. With keys at 0, 1 and 3 and a time of 1.5, next is the key at 3, i is 1, the span
  // is 2 and the fraction is 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const TrackKey& k) { return t < k.time; });
  const std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
  const float span = keys[i + 1].time - keys[i].time;
  return {i, (time - keys[i].time) / span};
}

// A key stores x, y, z, w but the glm constructor takes w first. Normalizing lets a file hold
// quaternions that are not of unit length; read_keys refuses those near zero, which have no
// direction to keep.
glm::quat as_quat(const glm::vec4& v) { return glm::normalize(glm::quat(v.w, v.x, v.y, v.z)); }

// Clip events take plain values only: an object argument would need a scene to resolve in.
class NoSceneContext : public LoadContext {
 public:
  // The FieldError thrown here is caught in read_event, which adds the place in the file and the
  // argument kind the operation takes.
  Object& resolve_object(std::string_view) override {
    throw FieldError("clip events cannot take object arguments");
  }
  std::shared_ptr<const Asset> resolve_asset(std::type_index, std::string_view) override {
    throw FieldError("clip events cannot take asset arguments");
  }
};

TrackProperty read_property(const Source& src, const Json& j, const std::string& where) {
  const std::string p = src.text(j, where);
  if (p == "position") return TrackProperty::position;
  if (p == "rotation") return TrackProperty::rotation;
  if (p == "scale") return TrackProperty::scale;
  src.fail(where, "unknown property \"" + p + "\" (expected position, rotation or scale)");
}

// A rotation track's value width decides its form: 3 Euler degrees or a 4-number quaternion.
int value_width(const Source& src, const AnimationTrack& track, const Json& first_value, const std::string& where) {
  // Only a rotation has two forms, so for position and scale the first value is not looked at
  // here.
  if (track.property != TrackProperty::rotation) return 3;
  if (first_value.is_array() && first_value.size() == 4) return 4;
  if (first_value.is_array() && first_value.size() == 3) return 3;
  src.fail(where, "a rotation key is [x, y, z] Euler degrees or [x, y, z, w] quaternion, found " + first_value.dump());
}

// The first key's value fixes the width with which every key of the track is read, so Euler and
// quaternion keys cannot share a track. The property must be set on the track before this call,
// because the width depends on it.
void read_keys(const Source& src, const Json& keys, const std::string& where, AnimationTrack& track) {
  src.array(keys, where);
  if (keys.empty()) src.fail(where, "a track needs at least one key");
  const std::string first_where = child(child(where, std::size_t{0}), "value");
  const int width = value_width(src, track, src.require(src.object(keys[0], child(where, std::size_t{0})), "value",
                                                        child(where, std::size_t{0})),
                                first_where);
  track.euler = width == 3;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string at = child(where, i);
    const Json& k = src.object(keys[i], at);
    src.only_keys(k, at, {"time", "value"});
    TrackKey key;
    key.time = src.number(src.require(k, "time", at), child(at, "time"));
    key.value = src.numbers(src.require(k, "value", at), width, child(at, "value"));
    if (key.time < 0) src.fail(child(at, "time"), "key times cannot be negative");
    // locate searches the keys by time and divides by the gap between neighbours, so equal or
    // falling times must not get through. Times 0, 0.5, 0.5 fail at the third key; the first key
    // has nothing to be compared with.
    if (i > 0 && key.time <= track.keys.back().time) {
      src.fail(child(at, "time"), "key times must increase: " + std::to_string(key.time) + " follows " +
                                      std::to_string(track.keys.back().time));
    }
    // Three zeros are a valid position or angle, but a zero quaternion cannot be normalized when
    // sampled.
    if (width == 4 && glm::length(key.value) < 1e-6f) src.fail(child(at, "value"), "a quaternion cannot be zero");
    track.keys.push_back(key);
  }
}

// A track without a path keeps the empty one, which means the animating object itself.
AnimationTrack read_track(const Source& src, const Json& j, const std::string& where) {
  src.object(j, where);
  src.only_keys(j, where, {"path", "property", "keys"});
  AnimationTrack track;
  if (j.contains("path")) track.path = src.text(j["path"], child(where, "path"));
  track.property = read_property(src, src.require(j, "property", where), child(where, "property"));
  read_keys(src, src.require(j, "keys", where), child(where, "keys"), track);
  return track;
}

// Component and operation names are resolved to registry entries while loading, so the types must
// be registered before a clip that uses them is parsed, and a misspelled name fails at load rather
// than during playback.
AnimationEvent read_event(const Source& src, const Json& j, const std::string& where) {
  src.object(j, where);
  src.only_keys(j, where, {"time", "component", "op", "arg"});
  AnimationEvent event;
  event.time = src.number(src.require(j, "time", where), child(where, "time"));
  const std::string type_name = src.text(src.require(j, "component", where), child(where, "component"));
  const std::string op_name = src.text(src.require(j, "op", where), child(where, "op"));
  event.component = Registry::instance().find(type_name);
  if (!event.component) src.fail(child(where, "component"), "unknown component type \"" + type_name + "\"");
  event.op = event.component->op(op_name);
  if (!event.op) src.fail(child(where, "op"), "\"" + type_name + "\" has no operation \"" + op_name + "\"");
  NoSceneContext context;
  try {
    // A missing argument is read as null, so the operation's argument kind decides whether it may
    // be left out.
    event.arg = read_bound_arg(event.op->arg, j.contains("arg") ? j["arg"] : Json(nullptr), context);
  } catch (const FieldError& e) {
    src.fail(child(where, "arg"), std::string(e.what()) + " (" + type_name + "." + op_name + " takes " +
                                      arg_kind_name(event.op->arg) + ")");
  }
  return event;
}

// Each track's last key is its latest, since key times increase, and read_keys guarantees there is
// one. A clip without tracks gives 0.
float last_key_time(const AnimationClip& clip) {
  float last = 0;
  for (const auto& t : clip.tracks) last = std::max(last, t.keys.back().time);
  return last;
}

void read_tracks(const Source& src, const Json& j, AnimationClip& clip) {
  if (!j.contains("tracks")) return;
  const Json& tracks = src.array(j["tracks"], "/tracks");
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    AnimationTrack track = read_track(src, tracks[i], child("/tracks", i));
    // The lookup sees only the tracks added so far. Since it returns the first match, a second
    // track for the same path and property could not be found through it.
    if (clip.track(track.path, track.property)) {
      src.fail(child("/tracks", i), "a second track for the same path \"" + track.path + "\" and property");
    }
    clip.tracks.push_back(std::move(track));
  }
}

// Call this once clip.length is final, because each event time is checked against it. Both ends
// are allowed: in a clip of length 1, an event at 0 or at 1 is accepted.
void read_events(const Source& src, const Json& j, AnimationClip& clip) {
  if (!j.contains("events")) return;
  const Json& events = src.array(j["events"], "/events");
  for (std::size_t i = 0; i < events.size(); ++i) {
    AnimationEvent event = read_event(src, events[i], child("/events", i));
    if (event.time < 0 || event.time > clip.length) {
      src.fail(child(child("/events", i), "time"), "an event time must lie within the clip (0 to " +
                                                       std::to_string(clip.length) + ")");
    }
    clip.events.push_back(std::move(event));
  }
  // The file may list events in any order; the stable sort keeps file order among events with
  // equal times.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace

glm::vec3 AnimationTrack::sample_vector(float time) const {
  auto [i, f] = locate(keys, time);
  // At the last key there is no keys[i + 1], and locate returns 0 there, so this return must come
  // before the mix.
  if (f == 0.0f) return glm::vec3(keys[i].value);
  return glm::mix(glm::vec3(keys[i].value), glm::vec3(keys[i + 1].value), f);
}

glm::quat AnimationTrack::sample_rotation(float time) const {
  auto [i, f] = locate(keys, time);
  // Euler keys are mixed as plain angles before conversion, so the path follows the written
  // numbers: halfway from 0 to 270 degrees is 135, not a short turn backwards.
  if (euler) {
    const glm::vec3 a(keys[i].value);
    return euler_degrees_to_quat(f == 0.0f ? a : glm::mix(a, glm::vec3(keys[i + 1].value), f));
  }
  const glm::quat a = as_quat(keys[i].value);
  if (f == 0.0f) return a;
  glm::quat b = as_quat(keys[i + 1].value);
  // b and -b are the same rotation; taking the one on a's side makes the blend follow the shorter
  // arc.
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, f));
}

const AnimationTrack* AnimationClip::track(std::string_view path, TrackProperty property) const {
  for (const auto& t : tracks) {
    if (t.path == path && t.property == property) return &t;
  }
  return nullptr;
}

// The steps depend on each other: the tracks give the default length, the loop check needs the
// final length, and the events are checked against it. With a last key at 1.0, a length of 1.5 is
// accepted and 0.8 is refused.
std::shared_ptr<AnimationClip> parse_animation_clip(const Json& json, std::string name, const std::string& file) {
  const Source src(file);
  src.object(json, "");
  src.only_keys(json, "", {"length", "loop", "tracks", "events"});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  read_tracks(src, json, *clip);
  if (json.contains("loop")) clip->loop = src.boolean(json["loop"], "/loop");
  clip->length = last_key_time(*clip);
  if (json.contains("length")) {
    const float length = src.number(json["length"], "/length");
    if (length < clip->length) {
      src.fail("/length", "the length " + std::to_string(length) + " is shorter than the last key (" +
                              std::to_string(clip->length) + ")");
    }
    clip->length = length;
  }
  // A clip whose only keys are at time 0 is a valid still pose, but it has no span to repeat.
  if (clip->loop && clip->length <= 0) src.fail("/loop", "a looping clip needs a length above 0");
  read_events(src, json, *clip);
  return clip;
}

}  // namespace hb
