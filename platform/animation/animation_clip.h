// The keyframed clip asset: transform tracks on child paths below the animating object, a
// length, a loop flag and timed events that call a registered operation on that object.
// Loaded from content/animation/clips/NAME.json; shared read-only by every player of it.
// Touches the registry (to resolve event operations at load) and transforms only.
//
//   {
//     "length": 1.0, "loop": false,
//     "tracks": [
//       {"path": "Leaf", "property": "rotation",
//        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, -90, 0]}]}
//     ],
//     "events": [{"time": 1.0, "component": "StartAnimationTrigger", "op": "ShowInstructionPanel"}]
//   }
//
// "path" is a child path ("Arm/Hand"), "" for the animating object itself. "property" is
// "position", "scale" or "rotation"; rotation keys are Euler degrees [x, y, z] (interpolated
// as angles, so 0 -> 360 spins a full turn) or quaternions [x, y, z, w] (shortest arc).
// Key times increase strictly; before the first key and after the last the end value holds.
// "length" defaults to the last key time and may not be shorter than it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/registry.h"

namespace hb {

enum class TrackProperty { position, rotation, scale };

struct TrackKey {
  float time = 0;
  glm::vec4 value{0.0f};  // xyz for vectors and Euler angles, xyzw for quaternions
};

struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::position;
  bool euler = true;  // rotation tracks only: keys are Euler degrees rather than quaternions
  std::vector<TrackKey> keys;

  glm::vec3 sample_vector(float time) const;    // position and scale
  glm::quat sample_rotation(float time) const;  // rotation
};

// A named operation called when playback passes `time`, on the first component of type
// `component` on the animating object.
struct AnimationEvent {
  float time = 0;
  const TypeInfo* component = nullptr;
  const OpInfo* op = nullptr;
  BoundArg arg;
};

struct AnimationClip : Asset {
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  const AnimationTrack* track(std::string_view path, TrackProperty property) const;
};

// Builds a clip from its JSON; `file` names the source in messages. Throws AssetError.
std::shared_ptr<AnimationClip> parse_animation_clip(const nlohmann::json& json, std::string name,
                                                    const std::string& file);

}  // namespace hb
