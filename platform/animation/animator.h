// Animator: plays an AnimatorController's state machine on its object's children.
//
// What the game relies on:
//  - Enabling it starts every layer's default state from the beginning; disabling it stops
//    it where it is, so the objects keep the pose its clips left (an opened door stays open).
//  - play(state) starts that state from the beginning at once, with no cross-fade.
//  - set_controller swaps the controller at once: the parameters take the new controller's
//    defaults and, when the animator is enabled, every layer restarts at its default state;
//    when it is disabled, that happens when it is next enabled. Assigning the `controller`
//    field directly has the same effect, noticed on the next call or frame.
//  - Parameters keep their values across disable and enable.
//  - current_state_length(layer) is the current state's clip length over its speed.
// Layers are written in order, so a later layer wins where two animate the same thing.
// Setting or reading a parameter that the controller lacks (or of another type), or playing
// an unknown state, is reported once per name with a warning and otherwise ignored.
// Touches the transforms below its object and, through clip events, registered operations.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animated.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_playback.h"

namespace hb {

class Animator : public Animated {
 public:
  std::shared_ptr<const AnimatorController> controller;
  // Root position and rotation tracks (path "") move the object by their change each frame,
  // in its own facing, instead of setting its pose: walk and turn cycles carry it about.
  bool apply_root_motion = false;

  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;  // also reads whether a trigger is set
  void set_integer(std::string_view name, int value);
  int get_integer(std::string_view name) const;
  void set_float(std::string_view name, float value);
  float get_float(std::string_view name) const;
  // Stays set until a transition that tests it fires (which clears it) or reset_trigger.
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);

  void play(std::string_view state_name, int layer = 0);
  // Starts the state from the beginning, blending from the current pose over `seconds`.
  void cross_fade(std::string_view state_name, float seconds, int layer = 0);
  void set_controller(std::shared_ptr<const AnimatorController> new_controller);

  // 0 when there is no such layer or no controller.
  float current_state_length(int layer = 0) const;
  std::string current_state_name(int layer = 0) const;  // "" when there is none
  bool is_in_state(std::string_view state_name, int layer = 0) const;
  double current_state_time(int layer = 0) const;  // clip seconds since the state began

  // Registered operations, for buttons and clip events.
  void op_play(const std::string& state_name) { play(state_name); }
  void op_set_trigger(const std::string& name) { set_trigger(name); }
  void op_reset_trigger(const std::string& name) { reset_trigger(name); }

  void on_enable() override;
  void advance(float dt, std::vector<BoundCall>& events) override;

 private:
  struct LayerRun {
    int state = -1;
    Playback playback;
  };

  void sync() const;  // adopts a controller assigned to the field
  void adopt_controller();
  void restart_layers();
  void enter(std::size_t layer, int state, float fade);
  void step_layer(std::size_t layer, float dt, std::vector<BoundCall>& events);
  const AnimatorTransition* choose_transition(std::size_t layer);  // consumes its triggers
  bool holds(const TransitionCondition& condition) const;
  const LayerRun* run_of(int layer) const;
  // The value of a parameter of one of the two types, or null (reported once).
  const ParameterValue* parameter(std::string_view name, ParameterType type, ParameterType or_type) const;
  ParameterValue* parameter(std::string_view name, ParameterType type);
  void warn_once(const std::string& key, const std::string& message) const;

  // The controller the runtime state below was built for; held, so that a new controller
  // can never be mistaken for it by address.
  std::shared_ptr<const AnimatorController> bound_;
  std::vector<ParameterValue> values_;
  std::vector<LayerRun> layers_;
  BindingCache bindings_;
  mutable std::vector<std::string> warned_;
};

}  // namespace hb
