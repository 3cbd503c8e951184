// The animator's state machine.
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/object.h"

namespace hb {
namespace {

// Gives the names used in the type mismatch warning; the last return only serves a value outside
// the enum.
const char* type_word(ParameterType type) {
  switch (type) {
    case ParameterType::boolean: return "bool";
    case ParameterType::integer: return "int";
    case ParameterType::number: return "float";
    case ParameterType::trigger: return "trigger";
  }
  return "?";
}

}  // namespace

// ---------------------------------------------------------------- controller and layers

void Animator::sync() const {
  // Getters adopt a newly assigned controller too, so that what they report is what the
  // next frame will play; the animator itself is never a const object.
  if (bound_ != controller) const_cast<Animator*>(this)->adopt_controller();
}

// values_ is filled in the order of the controller's parameters, so one index serves both lists.
// Values set under the previous controller are dropped, and a null controller leaves both lists
// empty. bound_ is set first because restart_layers and enter read it.
void Animator::adopt_controller() {
  bound_ = controller;
  values_.clear();
  layers_.clear();
  if (!bound_) return;
  for (const AnimatorParameter& p : bound_->parameters) values_.push_back(p.initial);
  layers_.resize(bound_->layers.size());
  restart_layers();
}

// Passing the controller that is already bound changes nothing: states and parameters carry on.
void Animator::set_controller(std::shared_ptr<const AnimatorController> new_controller) {
  controller = std::move(new_controller);
  sync();
}

// Puts each layer in its default state without a fade and leaves the parameter values alone.
void Animator::restart_layers() {
  if (!bound_) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) enter(i, bound_->layers[i].default_state, 0);
}

// The state must be a valid index, as callers check or the controller supplies it. A state without
// a clip starts with a null binding. Nothing tests whether the state is already current, so
// entering it again also calls start.
void Animator::enter(std::size_t layer, int state, float fade) {
  const AnimatorState& s = bound_->layers[layer].states[static_cast<std::size_t>(state)];
  const ClipBinding* binding = s.clip ? &bindings_.get(s.clip, object(), apply_root_motion) : nullptr;
  layers_[layer].state = state;
  layers_[layer].playback.start(binding, s.speed, s.loop, fade);
}

// sync enters the default states only when the controller has changed, so the explicit restart
// covers an animator enabled again with the same one. Parameters keep their values then, including
// a trigger still set.
void Animator::on_enable() {
  join_animation();
  sync();
  restart_layers();
}

// ---------------------------------------------------------------- the frame step

void Animator::advance(float dt, std::vector<BoundCall>& events) {
  sync();
  if (!bound_) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) step_layer(i, dt, events);
}

void Animator::step_layer(std::size_t layer, float dt, std::vector<BoundCall>& events) {
  LayerRun& run = layers_[layer];
  if (run.state < 0) return;
  run.playback.advance(dt, transform(), events);
  // The state being left is written first: a clip that ends this frame leaves its last
  // pose (a closed lift door shut, not nearly shut), and a cross-fade starts from it.
  run.playback.write_pose();
  // One transition per layer and frame; the state it enters is shown at its time 0 now.
  if (const AnimatorTransition* t = choose_transition(layer)) {
    // run refers to the same layer entry that enter changes, so the two calls below act on the new
    // state.
    enter(layer, t->to, t->duration);
    run.playback.advance(0, transform(), events);
    run.playback.write_pose();
  }
}

// Takes the first transition that fits, in list order, trying those from any state before those of
// the current state. Layers share the parameters and step in order, so a trigger used up by layer
// 0 is already clear when layer 1 chooses.
const AnimatorTransition* Animator::choose_transition(std::size_t layer) {
  const AnimatorLayer& l = bound_->layers[layer];
  const LayerRun& run = layers_[layer];
  const AnimatorState& current = l.states[static_cast<std::size_t>(run.state)];
  for (const bool any_pass : {true, false}) {
    for (const AnimatorTransition& t : l.transitions) {
      if (any_pass != (t.from == AnimatorController::kAnyState)) continue;
      if (!any_pass && t.from != run.state) continue;
      // Without this, an any-state transition whose conditions stay true would enter its own
      // target again on every step.
      if (any_pass && t.to == run.state && !t.can_transition_to_self) continue;
      // The exit time is a fraction of the clip's length: 0.75 of a 2 second clip holds the
      // transition back until elapsed reaches 1.5.
      if (t.has_exit_time && run.playback.elapsed() < t.exit_time * current.clip_length()) continue;
      // A transition without conditions passes here, so only its exit time, if it has one, delays
      // it.
      if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) { return holds(c); })) continue;
      // Triggers are cleared only once the whole transition is accepted. One that waits for a
      // trigger and a bool leaves the trigger set while the bool is false, so it can still fire
      // later.
      for (const TransitionCondition& c : t.conditions) {
        if (c.op == ConditionOp::is_set) values_[static_cast<std::size_t>(c.parameter)].flag = false;
      }
      return &t;
    }
  }
  return nullptr;
}

// c.parameter indexes both the values and their declarations; the declared type picks which member
// is compared. Greater and less are strict, so 3 is not greater than 3.
bool Animator::holds(const TransitionCondition& c) const {
  const ParameterValue& v = values_[static_cast<std::size_t>(c.parameter)];
  const bool is_int = bound_->parameters[static_cast<std::size_t>(c.parameter)].type == ParameterType::integer;
  switch (c.op) {
    case ConditionOp::equals: return is_int ? v.integer == c.value.integer : v.flag == c.value.flag;
    case ConditionOp::not_equals: return v.integer != c.value.integer;
    case ConditionOp::greater: return is_int ? v.integer > c.value.integer : v.number > c.value.number;
    case ConditionOp::less: return is_int ? v.integer < c.value.integer : v.number < c.value.number;
    case ConditionOp::is_set: return v.flag;
  }
  return false;
}

// ---------------------------------------------------------------- playing states

void Animator::play(std::string_view state_name, int layer) { cross_fade(state_name, 0, layer); }

// Enters the state directly, without looking at transitions or using up triggers. A missing
// controller, layer or state warns once and leaves what is playing untouched.
void Animator::cross_fade(std::string_view state_name, float seconds, int layer) {
  sync();
  if (!bound_) {
    warn_once("play", "no controller to play \"" + std::string(state_name) + "\" with");
    return;
  }
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) {
    warn_once("layer:" + std::to_string(layer), "controller \"" + bound_->name + "\" has no layer " + std::to_string(layer));
    return;
  }
  const int state = bound_->layers[static_cast<std::size_t>(layer)].state_index(state_name);
  if (state < 0) {
    warn_once("state:" + std::string(state_name), "controller \"" + bound_->name + "\" has no state \"" +
                                                      std::string(state_name) + "\" in layer " + std::to_string(layer));
    return;
  }
  enter(static_cast<std::size_t>(layer), state, seconds);
}

// Shared guard of the state getters: null means no controller, a layer out of range or no state
// entered, and each getter turns it into 0, an empty name or false.
const Animator::LayerRun* Animator::run_of(int layer) const {
  sync();
  if (!bound_ || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return nullptr;
  const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
  return run.state < 0 ? nullptr : &run;
}

float Animator::current_state_length(int layer) const {
  const LayerRun* run = run_of(layer);
  if (!run) return 0;
  const AnimatorState& s = bound_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run->state)];
  // Speed shortens or stretches the time: a 2 second clip at speed 2 reports 1 second.
  return s.clip_length() / s.speed;
}

std::string Animator::current_state_name(int layer) const {
  const LayerRun* run = run_of(layer);
  if (!run) return {};
  return bound_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run->state)].name;
}

// During a cross-fade this already matches the state being entered, because enter records it at
// once.
bool Animator::is_in_state(std::string_view state_name, int layer) const {
  const LayerRun* run = run_of(layer);
  return run && bound_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run->state)].name ==
                    state_name;
}

// A result of 0 can mean a state just entered or no state at all.
double Animator::current_state_time(int layer) const {
  const LayerRun* run = run_of(layer);
  return run ? run->playback.elapsed() : 0.0;
}

// ---------------------------------------------------------------- parameters

const ParameterValue* Animator::parameter(std::string_view name, ParameterType type, ParameterType or_type) const {
  sync();
  if (!bound_) {
    warn_once("parameters", "no controller; parameter \"" + std::string(name) + "\" ignored");
    return nullptr;
  }
  const int i = bound_->parameter_index(name);
  if (i < 0) {
    warn_once("param:" + std::string(name),
              "controller \"" + bound_->name + "\" has no parameter \"" + std::string(name) + "\"");
    return nullptr;
  }
  const ParameterType actual = bound_->parameters[static_cast<std::size_t>(i)].type;
  // Two accepted types let get_bool read triggers as well; the other callers pass the same type
  // twice. Numbers are not converted, so set_float on an integer parameter is refused with a
  // warning.
  if (actual != type && actual != or_type) {
    warn_once("type:" + std::string(name), "parameter \"" + std::string(name) + "\" of controller \"" + bound_->name +
                                               "\" is a " + type_word(actual) + ", not a " + type_word(type));
    return nullptr;
  }
  // The pointer goes stale when a new controller is adopted, since that refills values_; use it at
  // once and do not keep it.
  return &values_[static_cast<std::size_t>(i)];
}

// Reuses the const lookup with one accepted type, so set_bool cannot raise a trigger.
ParameterValue* Animator::parameter(std::string_view name, ParameterType type) {
  return const_cast<ParameterValue*>(std::as_const(*this).parameter(name, type, type));
}

void Animator::set_bool(std::string_view name, bool value) {
  if (ParameterValue* v = parameter(name, ParameterType::boolean)) v->flag = value;
}

// For a trigger this is true from the time it is set until a transition uses it or it is reset.
bool Animator::get_bool(std::string_view name) const {
  const ParameterValue* v = parameter(name, ParameterType::boolean, ParameterType::trigger);
  return v && v->flag;
}

void Animator::set_integer(std::string_view name, int value) {
  if (ParameterValue* v = parameter(name, ParameterType::integer)) v->integer = value;
}

// A missing parameter or one of another type reads as 0, the same as a real 0.
int Animator::get_integer(std::string_view name) const {
  const ParameterValue* v = parameter(name, ParameterType::integer, ParameterType::integer);
  return v ? v->integer : 0;
}

void Animator::set_float(std::string_view name, float value) {
  if (ParameterValue* v = parameter(name, ParameterType::number)) v->number = value;
}

float Animator::get_float(std::string_view name) const {
  const ParameterValue* v = parameter(name, ParameterType::number, ParameterType::number);
  return v ? v->number : 0.0f;
}

// The flag waits for a transition that needs it, however many frames that takes. Setting it twice
// before then counts once.
void Animator::set_trigger(std::string_view name) {
  if (ParameterValue* v = parameter(name, ParameterType::trigger)) v->flag = true;
}

// Withdraws a trigger not yet used; a transition already taken is not undone.
void Animator::reset_trigger(std::string_view name) {
  if (ParameterValue* v = parameter(name, ParameterType::trigger)) v->flag = false;
}

// The key, not the message, decides what counts as a repeat. A state missing from layer 0 and then
// from layer 1 warns once, because its key leaves out the layer. The list also outlasts a change
// of controller.
void Animator::warn_once(const std::string& key, const std::string& message) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  log::warning("Animator on \"" + object().path() + "\": " + message);
}

}  // namespace hb
