// The animator controller asset: parameters with defaults, and layers of states (a clip
// each, a speed, a loop flag) joined by transitions that fire on parameter conditions or
// when the state's clip has ended. Loaded from content/animation/controllers/NAME.json;
// its clips are loaded through the asset library, so they are shared.
// Touches the clip asset only.
//
//   {
//     "parameters": [{"name": "run", "type": "bool", "default": false},
//                    {"name": "Hit", "type": "trigger"}],
//     "layers": [{
//       "name": "Base", "default_state": "Idle",
//       "states": [{"name": "Idle", "clip": "hands_idle"},
//                  {"name": "Run", "clip": "hands_run", "speed": 1.2, "loop": true}],
//       "transitions": [
//         {"from": "any", "to": "Run", "conditions": [{"parameter": "run", "equals": true}], "duration": 0.15},
//         {"from": "Run", "to": "Idle", "has_exit_time": true}
//       ]
//     }]
//   }
//
// Conditions: bool {"equals": true|false}; int {"equals"|"not_equals"|"greater"|"less": n};
// float {"greater"|"less": x}; trigger: the parameter alone (set, and consumed on firing).
// A state's "loop" defaults to its clip's; "speed" must be above 0. "from": "any" transitions
// are tried before the current state's own, each group in file order; an "any" transition
// does not re-enter the state it leads to unless "can_transition_to_self" is true.
// "has_exit_time" holds a transition back until the state has played "exit_time" (default 1)
// times its clip length. "duration" is the cross-fade in seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/core/assets.h"

namespace hb {

enum class ParameterType { boolean, integer, number, trigger };

struct ParameterValue {
  bool flag = false;  // bools and triggers
  int integer = 0;
  float number = 0;
};

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::boolean;
  ParameterValue initial;
};

enum class ConditionOp { equals, not_equals, greater, less, is_set };

struct TransitionCondition {
  int parameter = -1;  // index into AnimatorController::parameters
  ConditionOp op = ConditionOp::equals;
  ParameterValue value;
};

struct AnimatorTransition {
  int from = -1;  // state index; kAnyState for "any"
  int to = 0;
  std::vector<TransitionCondition> conditions;
  bool has_exit_time = false;
  float exit_time = 1.0f;  // in clip lengths
  float duration = 0;      // cross-fade seconds
  bool can_transition_to_self = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that moves nothing
  float speed = 1;
  bool loop = false;

  float clip_length() const { return clip ? clip->length : 0.0f; }
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  int default_state = 0;
  std::vector<AnimatorTransition> transitions;

  int state_index(std::string_view state_name) const;
};

struct AnimatorController : Asset {
  static constexpr int kAnyState = -1;

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;  // at least one

  int parameter_index(std::string_view parameter_name) const;
};

using ClipLookup = std::function<std::shared_ptr<const AnimationClip>(std::string_view name)>;

// Builds a controller from its JSON; clips come from `clips` (which throws AssetError for a
// missing one). `file` names the source in messages. Throws AssetError.
std::shared_ptr<AnimatorController> parse_animator_controller(const nlohmann::json& json, std::string name,
                                                              const std::string& file, const ClipLookup& clips);

}  // namespace hb
