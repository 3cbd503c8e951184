// The controller file reader.
#include "platform/animation/animator_controller.h"

#include "platform/animation/asset_json.h"

namespace hb {
namespace {

using anim_json::child;
using anim_json::Json;
using anim_json::Source;

// Matching is exact and case-sensitive, so "Bool" is refused as well. Source::fail is
// [[noreturn]], which is why no return follows it.
ParameterType read_type(const Source& src, const Json& j, const std::string& where) {
  const std::string t = src.text(j, where);
  if (t == "bool") return ParameterType::boolean;
  if (t == "int") return ParameterType::integer;
  if (t == "float") return ParameterType::number;
  if (t == "trigger") return ParameterType::trigger;
  src.fail(where, "unknown parameter type \"" + t + "\" (expected bool, int, float or trigger)");
}

// Writes only the member that belongs to `type`; the others keep their zero defaults, so a reader
// of the value must know the type. A value of the wrong JSON kind throws. A float parameter
// accepts 1, but an int parameter refuses 1.0.
ParameterValue read_value(const Source& src, ParameterType type, const Json& j, const std::string& where) {
  ParameterValue v;
  switch (type) {
    case ParameterType::boolean:
    case ParameterType::trigger: v.flag = src.boolean(j, where); break;
    case ParameterType::integer: v.integer = src.integer(j, where); break;
    case ParameterType::number: v.number = src.number(j, where); break;
  }
  return v;
}

// Parameters are appended in file order, and conditions later store positions in this vector, so
// it must not be reordered once the layers are read. Without the key the controller has no
// parameters, and a condition that names one then fails to load.
void read_parameters(const Source& src, const Json& j, AnimatorController& c) {
  if (!j.contains("parameters")) return;
  const Json& list = src.array(j["parameters"], "/parameters");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = child("/parameters", i);
    const Json& p = src.object(list[i], at);
    src.only_keys(p, at, {"name", "type", "default"});
    AnimatorParameter param;
    param.name = src.text(src.require(p, "name", at), child(at, "name"));
    if (param.name.empty()) src.fail(child(at, "name"), "a parameter needs a name");
    // Tested before the push, so the name is compared with the earlier parameters only.
    // parameter_index returns the first match, so a second one of the same name could never be
    // reached.
    if (c.parameter_index(param.name) >= 0) src.fail(child(at, "name"), "parameter \"" + param.name + "\" declared twice");
    param.type = read_type(src, src.require(p, "type", at), child(at, "type"));
    // The type has to be known before the default can be read. Without a default the parameter
    // starts at false, 0 or 0.0.
    if (p.contains("default")) param.initial = read_value(src, param.type, p["default"], child(at, "default"));
    c.parameters.push_back(std::move(param));
  }
}

AnimatorState read_state(const Source& src, const Json& s, const std::string& at, const ClipLookup& clips) {
  src.object(s, at);
  src.only_keys(s, at, {"name", "clip", "speed", "loop"});
  AnimatorState state;
  state.name = src.text(src.require(s, "name", at), child(at, "name"));
  if (state.name.empty()) src.fail(child(at, "name"), "a state needs a name");
  // A missing clip and an explicit null mean the same: the state has no clip, and clip_length() is
  // 0.
  if (s.contains("clip") && !s["clip"].is_null()) {
    const std::string clip_name = src.text(s["clip"], child(at, "clip"));
    try {
      state.clip = clips(clip_name);
    } catch (const AssetError& e) {
      // The lookup's error is thrown again with this controller's file and JSON path in front, so
      // the message shows which state asked for the clip as well as what went wrong with it.
      src.fail(child(at, "clip"), "clip \"" + clip_name + "\": " + e.what());
    }
    // A lookup may also return null instead of throwing; both end as an AssetError at the same
    // path.
    if (!state.clip) src.fail(child(at, "clip"), "clip \"" + clip_name + "\" not found");
    // The clip's flag goes in first so that an explicit "loop" further down overrides it: a
    // looping clip in a state with "loop": false plays once.
    state.loop = state.clip->loop;
  }
  if (s.contains("speed")) state.speed = src.number(s["speed"], child(at, "speed"));
  // Speed multiplies the playhead's step, so at 0 the state would never advance and at a negative
  // value it would run backwards.
  if (state.speed <= 0) src.fail(child(at, "speed"), "a state's speed must be above 0");
  if (s.contains("loop")) state.loop = src.boolean(s["loop"], child(at, "loop"));
  // Tested after both sources of the flag, so it also rejects a state that only inherited looping
  // from a zero-length clip. Wrapping the playhead divides by the length.
  if (state.loop && state.clip_length() <= 0) src.fail(child(at, "loop"), "a looping state needs a clip with a length");
  return state;
}

// Searches only the states already in the layer, so the whole state list must be read before this
// is called.
int state_by_name(const Source& src, const AnimatorLayer& layer, const Json& j, const std::string& where) {
  const std::string name = src.text(j, where);
  const int i = layer.state_index(name);
  if (i < 0) src.fail(where, "unknown state \"" + name + "\" in layer \"" + layer.name + "\"");
  return i;
}

// One condition: the comparison key it carries must fit the parameter's type.
TransitionCondition read_condition(const Source& src, const AnimatorController& c, const Json& j,
                                   const std::string& at) {
  src.object(j, at);
  src.only_keys(j, at, {"parameter", "equals", "not_equals", "greater", "less"});
  const std::string name = src.text(src.require(j, "parameter", at), child(at, "parameter"));
  TransitionCondition cond;
  cond.parameter = c.parameter_index(name);
  if (cond.parameter < 0) src.fail(child(at, "parameter"), "unknown parameter \"" + name + "\"");
  const AnimatorParameter& p = c.parameters[static_cast<std::size_t>(cond.parameter)];
  static constexpr std::pair<const char*, ConditionOp> kOps[] = {{"equals", ConditionOp::equals},
                                                                 {"not_equals", ConditionOp::not_equals},
                                                                 {"greater", ConditionOp::greater},
                                                                 {"less", ConditionOp::less}};
  // With more than one comparison key, `cond.op` and `found_key` hold the last one in kOps order,
  // so they mean something only when `found` is 1. {"greater": 1, "less": 5} gives 2, which no
  // type accepts; a range is written as two conditions.
  int found = 0;
  const char* found_key = nullptr;
  for (const auto& [key, op] : kOps) {
    if (!j.contains(key)) continue;
    ++found;
    found_key = key;
    cond.op = op;
  }
  // Decides by type which comparisons are allowed. For a bool with "greater": 1, `found` is 1 but
  // the operation is not equals, so it fails; testing a bool for false is written "equals": false.
  const bool ok = [&] {
    switch (p.type) {
      case ParameterType::trigger: return found == 0;
      case ParameterType::boolean: return found == 1 && cond.op == ConditionOp::equals;
      case ParameterType::integer: return found == 1;
      case ParameterType::number: return found == 1 && (cond.op == ConditionOp::greater || cond.op == ConditionOp::less);
    }
    return false;
  }();
  if (!ok) {
    // Indexed by the numeric value of ParameterType, so the texts must stay in the enum's order:
    // boolean, integer, number, trigger.
    static constexpr const char* kExpected[] = {"a bool takes \"equals\": true or false",
                                                "an int takes one of \"equals\", \"not_equals\", \"greater\", \"less\"",
                                                "a float takes \"greater\" or \"less\"",
                                                "a trigger takes no comparison"};
    src.fail(at, "parameter \"" + name + "\": " + kExpected[static_cast<int>(p.type)]);
  }
  // A trigger has no comparison key, so `found_key` is still null here and must not be used. For
  // the other types the check above has made sure that it is set.
  if (p.type == ParameterType::trigger) {
    cond.op = ConditionOp::is_set;
  } else {
    cond.value = read_value(src, p.type, j[found_key], child(at, found_key));
  }
  return cond;
}

AnimatorTransition read_transition(const Source& src, const AnimatorController& c, const AnimatorLayer& layer,
                                   const Json& t, const std::string& at) {
  src.object(t, at);
  src.only_keys(t, at, {"from", "to", "conditions", "has_exit_time", "exit_time", "duration", "can_transition_to_self"});
  AnimatorTransition tr;
  const Json& from = src.require(t, "from", at);
  // "any" is taken before state names are looked up, so a state called "any" can be a target but
  // not a source. A value that is not a string fails the comparison and is then reported by
  // state_by_name.
  tr.from = from == "any" ? AnimatorController::kAnyState : state_by_name(src, layer, from, child(at, "from"));
  tr.to = state_by_name(src, layer, src.require(t, "to", at), child(at, "to"));
  if (t.contains("conditions")) {
    const Json& list = src.array(t["conditions"], child(at, "conditions"));
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Nested child calls build the full path, such as /layers/0/transitions/1/conditions/0, so
      // an error points at the exact condition.
      tr.conditions.push_back(read_condition(src, c, list[i], child(child(at, "conditions"), i)));
    }
  }
  if (t.contains("has_exit_time")) tr.has_exit_time = src.boolean(t["has_exit_time"], child(at, "has_exit_time"));
  if (t.contains("exit_time")) tr.exit_time = src.number(t["exit_time"], child(at, "exit_time"));
  if (t.contains("duration")) tr.duration = src.number(t["duration"], child(at, "duration"));
  if (t.contains("can_transition_to_self")) {
    tr.can_transition_to_self = src.boolean(t["can_transition_to_self"], child(at, "can_transition_to_self"));
  }
  // Zero is allowed for both: a duration of 0 is a cut with no fade, and an exit time of 0 does
  // not hold the transition back. Exit times above 1 are allowed too.
  if (tr.duration < 0) src.fail(child(at, "duration"), "a cross-fade cannot be negative");
  if (tr.exit_time < 0) src.fail(child(at, "exit_time"), "an exit time cannot be negative");
  // Without either the transition would fire every frame.
  if (tr.conditions.empty() && !tr.has_exit_time) src.fail(at, "a transition needs conditions or has_exit_time");
  return tr;
}

// The order matters: the default state and the transitions name states, and both are turned into
// indices into `layer.states`, so the states are read first. Since all states are known by then, a
// transition may lead to one listed after its source.
AnimatorLayer read_layer(const Source& src, const AnimatorController& c, const Json& j, const std::string& at,
                         const ClipLookup& clips) {
  src.object(j, at);
  src.only_keys(j, at, {"name", "default_state", "states", "transitions"});
  AnimatorLayer layer;
  layer.name = j.contains("name") ? src.text(j["name"], child(at, "name")) : "Layer";
  const Json& states = src.array(src.require(j, "states", at), child(at, "states"));
  // The default state is index 0 unless the file names another, so an empty list would leave it
  // pointing at nothing.
  if (states.empty()) src.fail(child(at, "states"), "a layer needs at least one state");
  for (std::size_t i = 0; i < states.size(); ++i) {
    AnimatorState state = read_state(src, states[i], child(child(at, "states"), i), clips);
    if (layer.state_index(state.name) >= 0) {
      src.fail(child(child(child(at, "states"), i), "name"), "state \"" + state.name + "\" declared twice");
    }
    layer.states.push_back(std::move(state));
  }
  if (j.contains("default_state")) layer.default_state = state_by_name(src, layer, j["default_state"], child(at, "default_state"));
  if (j.contains("transitions")) {
    const Json& list = src.array(j["transitions"], child(at, "transitions"));
    for (std::size_t i = 0; i < list.size(); ++i) {
      layer.transitions.push_back(read_transition(src, c, layer, list[i], child(child(at, "transitions"), i)));
    }
  }
  return layer;
}

}  // namespace

// Exact match, first hit, or -1 when there is none. That is also the value of kAnyState, so a
// caller must test the result before storing it as a transition's `from`.
int AnimatorLayer::state_index(std::string_view state_name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state_name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::parameter_index(std::string_view parameter_name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameter_name) return static_cast<int>(i);
  }
  return -1;
}

// Parameters are read before layers because conditions resolve parameter names to indices while
// the layers are being read. Any failure throws out of here, so a caller never receives a
// half-built controller.
std::shared_ptr<AnimatorController> parse_animator_controller(const Json& json, std::string name,
                                                              const std::string& file, const ClipLookup& clips) {
  const Source src(file);
  src.object(json, "");
  // The name comes from the caller; a "name" key at the top level is refused as unknown.
  src.only_keys(json, "", {"parameters", "layers"});
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  read_parameters(src, json, *c);
  const Json& layers = src.array(src.require(json, "layers", ""), "/layers");
  if (layers.empty()) src.fail("/layers", "a controller needs at least one layer");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    c->layers.push_back(read_layer(src, *c, layers[i], child("/layers", i), clips));
  }
  return c;
}

}  // namespace hb
