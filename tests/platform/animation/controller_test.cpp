// Controller assets: what a good file builds, and what a broken one is told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation.h"

namespace hb {
namespace {

using ::testing::HasSubstr;

// Checks how controller JSON becomes parameters, layers, states and transitions, and how broken
// JSON is refused. The helper controller() parses a string under a fixed path and hands the parser
// some_clip as its clip source, so nothing is read from disk. Two plain tests look at what good
// input builds. The parameterised test runs each row of a table through one body, which expects an
// AssetError naming the file, the JSON path of the fault and the reason.
std::shared_ptr<const AnimationClip> some_clip(std::string_view name) {
  // The missing_clip row looks for this path in the final message, right after the parser's own
  // clip "wavee" prefix, so the wording here and in that row must change together.
  if (name != "wave") throw AssetError("content/animation/clips/" + std::string(name) + ".json: no such clip");
  // Parsed on the first call and then shared by later ones. The clip loops, and the test of a
  // state that inherits its loop setting depends on that.
  static auto clip = parse_animation_clip(Json::parse(R"({"length": 2, "loop": true})"), "wave", "wave.json");
  return clip;
}

// The path passed here is the one the refusal test searches for in each message, so the two must
// stay the same.
std::shared_ptr<AnimatorController> controller(const std::string& json) {
  return parse_animator_controller(Json::parse(json), "k", "content/animation/controllers/k.json", some_clip);
}

TEST(AnimatorControllerTest, ReadsParametersStatesAndTransitions) {
  auto c = controller(R"({
    "parameters": [{"name": "run", "type": "bool", "default": true}, {"name": "n", "type": "int", "default": 4},
                   {"name": "f", "type": "float", "default": 0.5}, {"name": "Go", "type": "trigger"}],
    "layers": [{"name": "Base", "default_state": "B", "states": [
        {"name": "A", "clip": "wave"}, {"name": "B", "clip": "wave", "speed": 2, "loop": false}, {"name": "C"}],
      "transitions": [{"from": "any", "to": "C", "conditions": [{"parameter": "Go"}]},
                      {"from": "A", "to": "B", "has_exit_time": true, "exit_time": 0.5, "duration": 0.25},
                      {"from": "B", "to": "A", "conditions": [{"parameter": "n", "not_equals": 3}]}]}]})");
  // The four parameters keep the order of the JSON, and each default lands in the member that fits
  // its type: flag, integer or number.
  ASSERT_EQ(c->parameters.size(), 4u);
  EXPECT_TRUE(c->parameters[0].initial.flag);
  EXPECT_EQ(c->parameters[1].initial.integer, 4);
  EXPECT_FLOAT_EQ(c->parameters[2].initial.number, 0.5f);
  ASSERT_EQ(c->layers.size(), 1u);
  const AnimatorLayer& l = c->layers[0];
  // The default state is stored as an index, not a name: "B" is the second state, so it becomes 1.
  EXPECT_EQ(l.default_state, 1);
  EXPECT_TRUE(l.states[0].loop) << "a state loops like its clip unless told";
  // The clip loops, but the state's own "loop": false wins over it.
  EXPECT_FALSE(l.states[1].loop);
  EXPECT_FLOAT_EQ(l.states[1].speed, 2.0f);
  // A state may go without a clip; it then holds a null pointer, so code that reads clip has to
  // allow for null.
  EXPECT_EQ(l.states[2].clip, nullptr);
  ASSERT_EQ(l.transitions.size(), 3u);
  // "any" is not looked up among the states but turned into a marker value, so from must be
  // compared with kAnyState before it is used as an index.
  EXPECT_EQ(l.transitions[0].from, AnimatorController::kAnyState);
  // A trigger condition names only its parameter; with no comparison key the operator becomes
  // is_set.
  EXPECT_EQ(l.transitions[0].conditions[0].op, ConditionOp::is_set);
  EXPECT_FLOAT_EQ(l.transitions[1].exit_time, 0.5f);
  EXPECT_FLOAT_EQ(l.transitions[1].duration, 0.25f);
  // The key of the comparison picks the operator and its value becomes the operand: "not_equals":
  // 3 gives not_equals with integer 3.
  EXPECT_EQ(l.transitions[2].conditions[0].op, ConditionOp::not_equals);
  EXPECT_EQ(l.transitions[2].conditions[0].value.integer, 3);
}

TEST(AnimatorControllerTest, DefaultStateIsTheFirstWhenNotNamed) {
  // Also shows that parameters, transitions, layer names and clips may be left out of a file that
  // loads.
  auto c = controller(R"({"layers": [{"states": [{"name": "X"}, {"name": "Y"}]}]})");
  EXPECT_EQ(c->layers[0].default_state, 0);
}

// One row of the refusal table. The label becomes part of the test's name; where is the JSON path
// and what a piece of the reason, both matched as substrings of the message.
struct BadController {
  const char* label;
  const char* json;
  const char* where;
  const char* what;
};

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerTest, IsRefusedWithFileWhereAndWhat) {
  const BadController& bad = GetParam();
  // Only AssetError is caught. An exception of another type leaves the test body and GoogleTest
  // reports it as a failure, so the error type is checked as well.
  try {
    controller(bad.json);
    FAIL() << "loaded a broken controller";
  } catch (const AssetError& e) {
    const std::string message = e.what();
    EXPECT_THAT(message, HasSubstr("content/animation/controllers/k.json"));
    EXPECT_THAT(message, HasSubstr(bad.where));
    EXPECT_THAT(message, HasSubstr(bad.what));
  }
}

// Two states and a bool, so each case shows only its own fault.
#define HB_STATES R"("states": [{"name": "Idle"}, {"name": "Run", "clip": "wave"}])"
// Like the states above, this is a fragment without outer braces. Neighbouring string literals are
// joined by the compiler, so a row can splice it between its own pieces; the row must supply the
// braces and commas around it. The int "n" is there for the row with two comparisons.
#define HB_RUN R"("parameters": [{"name": "run", "type": "bool"}, {"name": "n", "type": "int"}])"

// Each row becomes one test. Indices in the paths count from zero and point at the element that is
// refused: for two states called "Idle" the second one is at fault, hence /layers/0/states/1/name.
// A new row should be valid apart from its one fault, or another check may answer first.
const BadController kBadControllers[] = {
    {"no_layers", R"({"layers": []})", "/layers", "at least one layer"},
    {"layers_missing", R"({"parameters": []})", "/", "missing \"layers\""},
    {"no_states", R"({"layers": [{"states": []}]})", "/layers/0/states", "at least one state"},
    {"unknown_default_state", R"({"layers": [{"default_state": "Walk", )" HB_STATES "}]}",
     "/layers/0/default_state", "unknown state \"Walk\""},
    {"unknown_transition_target",
     "{" HB_RUN R"(, "layers": [{)" HB_STATES R"(, "transitions": [{"from": "Idle", "to": "Rnu",
         "conditions": [{"parameter": "run", "equals": true}]}]}]})",
     "/layers/0/transitions/0/to", "unknown state \"Rnu\""},
    {"unknown_transition_source",
     "{" HB_RUN R"(, "layers": [{)" HB_STATES R"(, "transitions": [{"from": "Walk", "to": "Run",
         "conditions": [{"parameter": "run", "equals": true}]}]}]})",
     "/layers/0/transitions/0/from", "unknown state \"Walk\""},
    {"unknown_parameter",
     "{" HB_RUN R"(, "layers": [{)" HB_STATES R"(, "transitions": [{"from": "any", "to": "Run",
         "conditions": [{"parameter": "runn", "equals": true}]}]}]})",
     "/layers/0/transitions/0/conditions/0/parameter", "unknown parameter \"runn\""},
    {"bool_compared_greater",
     "{" HB_RUN R"(, "layers": [{)" HB_STATES R"(, "transitions": [{"from": "any", "to": "Run",
         "conditions": [{"parameter": "run", "greater": 1}]}]}]})",
     "/layers/0/transitions/0/conditions/0", "a bool takes \"equals\""},
    {"bool_compared_with_number",
     "{" HB_RUN R"(, "layers": [{)" HB_STATES R"(, "transitions": [{"from": "any", "to": "Run",
         "conditions": [{"parameter": "run", "equals": 1}]}]}]})",
     "/layers/0/transitions/0/conditions/0/equals", "expected true or false"},
    {"int_with_two_comparisons",
     "{" HB_RUN R"(, "layers": [{)" HB_STATES R"(, "transitions": [{"from": "any", "to": "Run",
         "conditions": [{"parameter": "n", "greater": 1, "less": 4}]}]}]})",
     "/layers/0/transitions/0/conditions/0", "an int takes one of"},
    {"trigger_compared",
     R"({"parameters": [{"name": "Hit", "type": "trigger"}], "layers": [{)" HB_STATES
     R"(, "transitions": [{"from": "any", "to": "Run", "conditions": [{"parameter": "Hit", "equals": true}]}]}]})",
     "/layers/0/transitions/0/conditions/0", "a trigger takes no comparison"},
    {"transition_that_always_fires", R"({"layers": [{)" HB_STATES R"(, "transitions": [{"from": "Idle", "to": "Run"}]}]})",
     "/layers/0/transitions/0", "needs conditions or has_exit_time"},
    {"negative_fade",
     R"({"layers": [{)" HB_STATES R"(, "transitions": [{"from": "Idle", "to": "Run", "has_exit_time": true,
         "duration": -1}]}]})",
     "/layers/0/transitions/0/duration", "cannot be negative"},
    {"duplicate_state", R"({"layers": [{"states": [{"name": "Idle"}, {"name": "Idle"}]}]})",
     "/layers/0/states/1/name", "\"Idle\" declared twice"},
    {"duplicate_parameter", R"({"parameters": [{"name": "a", "type": "bool"}, {"name": "a", "type": "int"}],
         "layers": [{"states": [{"name": "Idle"}]}]})",
     "/parameters/1/name", "\"a\" declared twice"},
    {"unknown_parameter_type", R"({"parameters": [{"name": "a", "type": "boolean"}], "layers": [{)" HB_STATES "}]}",
     "/parameters/0/type", "unknown parameter type \"boolean\""},
    {"default_of_wrong_type",
     R"({"parameters": [{"name": "a", "type": "int", "default": 1.5}], "layers": [{)" HB_STATES "}]}",
     "/parameters/0/default", "expected an integer"},
    {"zero_speed", R"({"layers": [{"states": [{"name": "Run", "clip": "wave", "speed": 0}]}]})",
     "/layers/0/states/0/speed", "above 0"},
    {"missing_clip", R"({"layers": [{"states": [{"name": "Run", "clip": "wavee"}]}]})", "/layers/0/states/0/clip",
     "clip \"wavee\": content/animation/clips/wavee.json"},
    {"looping_empty_state", R"({"layers": [{"states": [{"name": "Run", "loop": true}]}]})",
     "/layers/0/states/0/loop", "needs a clip"},
    {"misspelt_state_key", R"({"layers": [{"states": [{"name": "Run", "clpi": "wave"}]}]})", "/layers/0/states/0",
     "unknown key \"clpi\""},
};

#undef HB_STATES
#undef HB_RUN

// Without this generator the cases would be numbered; with it a failure reads as, for example,
// Files/BadControllerTest.IsRefusedWithFileWhereAndWhat/zero_speed.
INSTANTIATE_TEST_SUITE_P(Files, BadControllerTest, ::testing::ValuesIn(kBadControllers),
                         [](const ::testing::TestParamInfo<BadController>& param) {
                           // GoogleTest wants these names unique and made of letters, digits and
                           // underscores, so labels in the table must keep to that.
                           return std::string(param.param.label);
                         });

}  // namespace
}  // namespace hb
