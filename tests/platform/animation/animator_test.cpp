// Animator: enabling plays the default state, disabling keeps the pose, play by name,
// parameters and transitions, cross-fades, controller swaps, game-time freezing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/animation/animation_fixture.h"

namespace hb {
namespace {

using ::testing::HasSubstr;

// A door: the animator on the frame, the swinging leaf below it.
class DoorTest : public test::AnimationFixture {
 protected:
  // The objects and the animator are members, built in the order they are declared before this
  // body runs, so the parent exists before the leaf. Clips must be made before the controllers
  // that name them, because make_controller looks each name up and throws when it is absent.
  DoorTest() {
    // Opening takes 1 second, or 8 steps of 0.125, and shutting half a second, or 4 steps. One
    // frame more is needed in each case, since the first frame shows time 0.
    make_clip("swing_open", R"({"tracks": [{"path": "Leaf", "property": "rotation",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, -90, 0]}]}]})");
    make_clip("swing_shut", R"({"tracks": [{"path": "Leaf", "property": "rotation",
        "keys": [{"time": 0, "value": [0, -90, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}]})");
    open = make_controller("open", R"({"layers": [{"states": [{"name": "Open", "clip": "swing_open"}]}]})");
    shut = make_controller("shut", R"({"layers": [{"states": [{"name": "Shut", "clip": "swing_shut"}]}]})");
    animator.controller = open;
    // Switched off before any frame has run, so the default state assigned above has not moved the
    // leaf when a test begins.
    animator.set_enabled(false);  // doors are enabled to play
  }

  Object& door = world.create_object("Door");
  Object& leaf = world.create_object("Leaf", &door);
  Animator& animator = door.add_component<Animator>();
  std::shared_ptr<const AnimatorController> open;
  std::shared_ptr<const AnimatorController> shut;
};

TEST_F(DoorTest, EnablingSwingsTheDoorToTheLastKeyOverTheClipLength) {
  frames(3);
  EXPECT_NEAR(yaw(leaf), 0.0f, 1e-3f) << "a disabled animator plays nothing";

  animator.set_enabled(true);
  frames(1);  // time 0
  EXPECT_NEAR(yaw(leaf), 0.0f, 1e-3f);
  frames(4);  // time 0.5
  EXPECT_NEAR(yaw(leaf), -45.0f, 1e-3f);
  frames(4);  // time 1.0, the clip's length
  EXPECT_NEAR(yaw(leaf), -90.0f, 1e-3f);
  frames(10);  // a clip that does not loop holds its end
  EXPECT_NEAR(yaw(leaf), -90.0f, 1e-3f);
}

// Five frames reach time 0.5, half of the -90 degree swing. The ten disabled frames would carry
// the door to its end if time still ran.
TEST_F(DoorTest, DisablingLeavesThePoseAndEnablingAgainRestarts) {
  animator.set_enabled(true);
  frames(5);  // time 0.5
  animator.set_enabled(false);
  frames(10);
  EXPECT_NEAR(yaw(leaf), -45.0f, 1e-3f) << "a disabled animator leaves its objects where they are";

  animator.set_enabled(true);
  frames(1);
  EXPECT_NEAR(yaw(leaf), 0.0f, 1e-3f) << "enabling starts the default state from the beginning";
}

// Nine frames finish the opening, so the leaf stands at -90, which is also the first key of the
// shutting clip.
TEST_F(DoorTest, SwappingTheControllerOfAnEnabledAnimatorStartsTheNewDefaultAtOnce) {
  animator.set_enabled(true);
  frames(9);
  ASSERT_NEAR(yaw(leaf), -90.0f, 1e-3f);

  animator.set_controller(shut);
  // Asked before any frame has run: the swap itself must enter the new default state, not the next
  // update.
  EXPECT_EQ(animator.current_state_name(), "Shut");
  // One frame for time 0 and two steps to 0.25, half of the 0.5 second clip, so the leaf is
  // halfway back from -90 to 0.
  frames(1 + 2);  // time 0.25 of the half-second close
  EXPECT_NEAR(yaw(leaf), -45.0f, 1e-3f);
  frames(2);
  EXPECT_NEAR(yaw(leaf), 0.0f, 1e-3f);
}

// The closer volume's order: enable (already enabled), swap, enable again.
TEST_F(DoorTest, SwapWhileDisabledPlaysTheNewControllerWhenEnabled) {
  animator.set_enabled(true);
  frames(9);
  animator.set_enabled(false);
  animator.set_controller(shut);
  frames(3);
  EXPECT_NEAR(yaw(leaf), -90.0f, 1e-3f) << "nothing plays until the animator is enabled";

  animator.set_enabled(true);
  // Time 0 and four steps cover the whole 0.5 second clip. The three disabled frames above must
  // not count towards it.
  frames(5);
  EXPECT_NEAR(yaw(leaf), 0.0f, 1e-3f);
}

// The controller is a public field that can be written directly. The new state has to show in the
// very next query, with no frame between, and start at time 0 although the old one had reached
// 0.25.
TEST_F(DoorTest, AssigningTheFieldIsNoticedLikeSetController) {
  animator.set_enabled(true);
  frames(3);
  animator.controller = shut;
  EXPECT_EQ(animator.current_state_name(), "Shut");
  EXPECT_DOUBLE_EQ(animator.current_state_time(), 0.0);
}

TEST_F(DoorTest, TimeScaleZeroFreezesTheSwing) {
  animator.set_enabled(true);
  frames(3);  // time 0.25
  const float before = yaw(leaf);
  // The leaf is at -22.5 here. Twenty frames would be 2.5 seconds of play, enough to finish the
  // swing, so any time leaking through the pause shows up. Two more steps after it reach 0.5 and
  // -45.
  world.set_time_scale(0);
  frames(20);
  EXPECT_NEAR(yaw(leaf), before, 1e-4f);
  world.set_time_scale(1);
  frames(2);
  EXPECT_NEAR(yaw(leaf), -45.0f, 1e-3f) << "it resumes where it stopped";
}

// With the time scale at 0, nine frames can only finish the 1 second swing if the animator steps
// by the unscaled frame time.
TEST_F(DoorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
  animator.unscaled_time = true;
  animator.set_enabled(true);
  world.set_time_scale(0);
  frames(9);
  EXPECT_NEAR(yaw(leaf), -90.0f, 1e-3f);
}

TEST_F(DoorTest, DestroyedLeafIsSkippedWithoutHarm) {
  animator.set_enabled(true);
  frames(2);
  // Destroyed in mid-swing, while the playing clip still has a track for it. The state must play
  // on without its target.
  world.destroy(leaf);
  frames(5);
  EXPECT_EQ(door.children().size(), 0u);
  EXPECT_EQ(animator.current_state_name(), "Open");
}

// ---------------------------------------------------------------- states by name

class LiftTest : public test::AnimationFixture {
 protected:
  // Closed is the default and has no clip, so a test begins with the door still. CloseLift runs at
  // half speed, which makes its 1.5 second clip last 3 seconds.
  LiftTest() {
    make_clip("doors_open", R"({"tracks": [{"path": "LeftDoor", "property": "position",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.5, "value": [-0.6, 0, 0]}]}]})");
    make_clip("doors_close", R"({"tracks": [{"path": "LeftDoor", "property": "position",
        "keys": [{"time": 0, "value": [-0.6, 0, 0]}, {"time": 1.5, "value": [0, 0, 0]}]}]})");
    animator.controller = make_controller("lift", R"({"layers": [{"default_state": "Closed", "states": [
        {"name": "Closed"},
        {"name": "OpenLift", "clip": "doors_open"},
        {"name": "CloseLift", "clip": "doors_close", "speed": 0.5}]}]})");
  }

  Object& lift = world.create_object("LiftDoors");
  Object& left = world.create_object("LeftDoor", &lift);
  Animator& animator = lift.add_component<Animator>();
};

// No frame runs in this test, so play must switch the state at once for the lengths to be right.
// CloseLift gives 1.5 / 0.5 = 3, and a layer that does not exist gives 0 instead of failing.
TEST_F(LiftTest, CurrentStateLengthIsClipLengthOverSpeed) {
  EXPECT_FLOAT_EQ(animator.current_state_length(), 0.0f) << "the default state has no clip";
  animator.play("OpenLift");
  EXPECT_FLOAT_EQ(animator.current_state_length(), 1.5f) << "the state played reports at once";
  animator.play("CloseLift");
  EXPECT_FLOAT_EQ(animator.current_state_length(), 3.0f);
  EXPECT_FLOAT_EQ(animator.current_state_length(1), 0.0f) << "no such layer";
}

// Six steps are 0.75 of 1.5 seconds, half of the way to -0.6. Playing the same state again must go
// back to time 0 at once, and the next frame must put the door back on its first key.
TEST_F(LiftTest, PlayStartsTheStateFromTheBeginningEvenWhenAlreadyIn) {
  animator.play("OpenLift");
  frames(1 + 6);  // 0.75 s
  EXPECT_NEAR(left.transform().local_position.x, -0.3f, 1e-4f);

  animator.play("OpenLift");
  EXPECT_TRUE(animator.is_in_state("OpenLift"));
  EXPECT_DOUBLE_EQ(animator.current_state_time(), 0.0);
  frames(1);
  EXPECT_NEAR(left.transform().local_position.x, 0.0f, 1e-4f);
}

TEST_F(LiftTest, SpeedSlowsTheState) {
  animator.play("CloseLift");
  // Twelve steps advance the clip by 12 * 0.125 * 0.5 = 0.75 seconds, so the door has come from
  // -0.6 to -0.3.
  frames(1 + 12);  // 1.5 s at half speed: halfway
  EXPECT_NEAR(left.transform().local_position.x, -0.3f, 1e-4f);
}

TEST_F(LiftTest, UnknownStateIsIgnoredWithAWarning) {
  animator.play("OpenLift");
  ::testing::internal::CaptureStderr();
  animator.play("OpenLfit");
  // Repeated on purpose: the second call with the same wrong name must add no second warning.
  animator.play("OpenLfit");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(animator.is_in_state("OpenLift"));
  EXPECT_THAT(err, HasSubstr("OpenLfit"));
  EXPECT_THAT(err, HasSubstr("lift"));
  // First and last position agree when the name is printed once. They would also agree if it were
  // never printed, which is why the check for its presence comes first.
  EXPECT_EQ(err.find("OpenLfit"), err.rfind("OpenLfit")) << "reported once";
}

// ---------------------------------------------------------------- parameters and transitions

// The first-person hands: one pose per flag, the highest raised flag wins.
class HandsTest : public test::AnimationFixture {
 protected:
  HandsTest() {
    for (const char* pose : {"idle", "walk", "run", "pick"}) {
      // The only key lies at time 0, so the stated length is what gives each pose a second to loop
      // over.
      make_clip(std::string("hands_") + pose, R"({"loop": true, "length": 1, "tracks": [{"path": "ArmR",
          "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})");
    }
    // The conditions exclude one another, so for any mix of flags exactly one target fits and the
    // order of the list decides nothing: pick beats run, run beats walk, and Idle needs all three
    // down. A new pose needs its flag added as false to the lower ones. The parameter "idle" is in
    // no condition; it is there to read a declared default.
    animator.controller = make_controller("hands", R"({
      "parameters": [{"name": "idle", "type": "bool", "default": true}, {"name": "walk", "type": "bool"},
                     {"name": "run", "type": "bool"}, {"name": "pick", "type": "bool"}],
      "layers": [{"default_state": "Idle", "states": [
          {"name": "Idle", "clip": "hands_idle"}, {"name": "Walk", "clip": "hands_walk"},
          {"name": "Run", "clip": "hands_run"}, {"name": "Pick", "clip": "hands_pick"}],
        "transitions": [
          {"from": "any", "to": "Pick", "conditions": [{"parameter": "pick", "equals": true}]},
          {"from": "any", "to": "Run", "conditions": [{"parameter": "run", "equals": true},
                                                     {"parameter": "pick", "equals": false}]},
          {"from": "any", "to": "Walk", "conditions": [{"parameter": "walk", "equals": true},
              {"parameter": "run", "equals": false}, {"parameter": "pick", "equals": false}]},
          {"from": "any", "to": "Idle", "conditions": [{"parameter": "walk", "equals": false},
              {"parameter": "run", "equals": false}, {"parameter": "pick", "equals": false}]}]}]})");
  }

  Object& hands = world.create_object("Hands");
  Object& arm = world.create_object("ArmR", &hands);
  Animator& animator = hands.add_component<Animator>();
};

TEST_F(HandsTest, BoolFlagsMoveBetweenPoses) {
  struct Step {
    const char* flag;
    bool value;
    const char* expected;
  };
  // The flags add up from step to step. Lowering walk changes nothing because run is still up, and
  // lowering pick falls back to Run for the same reason.
  const Step steps[] = {{"walk", true, "Walk"}, {"run", true, "Run"},  {"walk", false, "Run"},
                        {"pick", true, "Pick"}, {"pick", false, "Run"}, {"run", false, "Idle"}};
  frames(1);
  EXPECT_EQ(animator.current_state_name(), "Idle");
  for (const Step& s : steps) {
    animator.set_bool(s.flag, s.value);
    // Setting a flag only stores it; the transition is taken when the next frame runs.
    frames(1);
    EXPECT_EQ(animator.current_state_name(), s.expected) << s.flag << " = " << s.value;
    EXPECT_EQ(animator.get_bool(s.flag), s.value);
  }
}

// The conditions for Run hold on every frame. If the transition fired into its own state, the time
// would stay at 0 instead of reaching 0.5 after four steps.
TEST_F(HandsTest, AnyStateTransitionDoesNotRestartTheStateItIsIn) {
  animator.set_bool("run", true);
  frames(1);
  ASSERT_EQ(animator.current_state_name(), "Run");
  frames(4);
  EXPECT_DOUBLE_EQ(animator.current_state_time(), 0.5) << "the run pose plays on while \"run\" stays raised";
}

// Enabling resets the state but not the parameters, so the animator reports Idle first and the
// flag still raised takes it to Run on the next frame.
TEST_F(HandsTest, ParametersSurviveDisableAndEnableAndReadDefaults) {
  EXPECT_TRUE(animator.get_bool("idle")) << "declared default";
  animator.set_bool("run", true);
  animator.set_enabled(false);
  animator.set_enabled(true);
  EXPECT_TRUE(animator.get_bool("run"));
  EXPECT_EQ(animator.current_state_name(), "Idle") << "back at the default state";
  frames(1);
  EXPECT_EQ(animator.current_state_name(), "Run");
}

TEST_F(HandsTest, UnknownOrMistypedParameterIsIgnoredWithAWarning) {
  ::testing::internal::CaptureStderr();
  animator.set_bool("left_pick", true);
  // A number for a bool parameter is refused, not converted: run must still read false afterwards.
  animator.set_integer("run", 3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("no parameter \"left_pick\""));
  EXPECT_THAT(err, HasSubstr("\"run\" of controller \"hands\" is a bool"));
  EXPECT_FALSE(animator.get_bool("run"));
}

class TriggerTest : public test::AnimationFixture {
 protected:
  // The empty path means the object that carries the animator. No default state is named, so the
  // first one listed, Idle, is where the layer starts.
  TriggerTest() {
    make_clip("hit", R"({"tracks": [{"path": "", "property": "scale",
        "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]})");
    // Hit may transition to itself, so setting the trigger again restarts it. It leaves for Idle
    // by exit time alone, after the 0.5 second clip. Many and Fast have no way out but the one
    // into Hit.
    animator.controller = make_controller("man", R"({
      "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Count", "type": "int"},
                     {"name": "Speed", "type": "float"}],
      "layers": [{"states": [{"name": "Idle"}, {"name": "Hit", "clip": "hit"}, {"name": "Many"}, {"name": "Fast"}],
        "transitions": [
          {"from": "any", "to": "Hit", "conditions": [{"parameter": "Hit"}], "can_transition_to_self": true},
          {"from": "Idle", "to": "Many", "conditions": [{"parameter": "Count", "greater": 2}]},
          {"from": "Idle", "to": "Fast", "conditions": [{"parameter": "Speed", "greater": 1.5}]},
          {"from": "Hit", "to": "Idle", "has_exit_time": true}]}]})");
  }

  Object& man = world.create_object("Man");
  Animator& animator = man.add_component<Animator>();
};

TEST_F(TriggerTest, TriggerIsConsumedByTheTransitionThatFires) {
  animator.set_trigger("Hit");
  EXPECT_TRUE(animator.get_bool("Hit"));
  frames(1);
  EXPECT_EQ(animator.current_state_name(), "Hit");
  EXPECT_FALSE(animator.get_bool("Hit")) << "consumed";
  // Two steps give 0.25. As Hit can enter itself, a trigger left standing would restart the state
  // on each frame and hold the time at 0.
  frames(2);
  EXPECT_DOUBLE_EQ(animator.current_state_time(), 0.25) << "a consumed trigger does not fire again";
}

TEST_F(TriggerTest, ResetTriggerWithdrawsIt) {
  animator.set_trigger("Hit");
  animator.reset_trigger("Hit");
  frames(2);
  EXPECT_EQ(animator.current_state_name(), "Idle");
}

TEST_F(TriggerTest, ExitTimeTransitionLeavesWhenTheClipHasEnded) {
  animator.set_trigger("Hit");
  frames(1);  // Hit at 0
  frames(3);  // 0.375
  EXPECT_EQ(animator.current_state_name(), "Hit");
  frames(1);  // 0.5: the clip has ended
  EXPECT_EQ(animator.current_state_name(), "Idle");
  // The frame that leaves Hit must still apply the clip's last key. Idle has no clip to set the
  // scale, so a skipped last key would leave it below 2 for good.
  EXPECT_FLOAT_EQ(man.transform().local_scale.x, 2.0f) << "the empty state leaves the last pose";
}

TEST_F(TriggerTest, IntAndFloatConditions) {
  animator.set_integer("Count", 2);
  frames(1);
  EXPECT_EQ(animator.current_state_name(), "Idle") << "2 is not greater than 2";
  animator.set_integer("Count", 3);
  frames(1);
  EXPECT_EQ(animator.current_state_name(), "Many");
  EXPECT_EQ(animator.get_integer("Count"), 3);

  // Many has no transition back to Idle, so the state is entered by name. Count must drop to 0 as
  // well, or 3 would again meet the condition for Many, which is listed before the one for Fast.
  animator.play("Idle");
  animator.set_integer("Count", 0);
  animator.set_float("Speed", 1.6f);
  frames(1);
  EXPECT_EQ(animator.current_state_name(), "Fast");
  EXPECT_FLOAT_EQ(animator.get_float("Speed"), 1.6f);
}

// ---------------------------------------------------------------- cross-fades

class FadeTest : public test::AnimationFixture {
 protected:
  // Each clip holds one constant pose, so any value between the two can only come from the fade.
  FadeTest() {
    make_clip("low", R"({"tracks": [{"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]},
        {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})");
    make_clip("high", R"({"tracks": [{"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 2, 0]}]},
        {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 90, 0]}]}]})");
    animator.controller = make_controller("arm", R"({"parameters": [{"name": "up", "type": "bool"}],
      "layers": [{"states": [{"name": "Low", "clip": "low"}, {"name": "High", "clip": "high"}],
        "transitions": [{"from": "Low", "to": "High", "duration": 0.5,
                         "conditions": [{"parameter": "up", "equals": true}]}]}]})");
  }

  Object& body = world.create_object("Body");
  Object& arm = world.create_object("Arm", &body);
  Animator& animator = body.add_component<Animator>();
};

TEST_F(FadeTest, TransitionCrossFadesFromTheCurrentPose) {
  frames(2);
  animator.set_bool("up", true);
  // The state's name changes as soon as the fade begins, while the new pose still has no weight.
  // After 0.25 of 0.5 seconds the weight is a half: height 1 of 2 and 45 of 90 degrees.
  frames(1);  // the fade starts: still the old pose
  EXPECT_EQ(animator.current_state_name(), "High");
  EXPECT_NEAR(arm.transform().local_position.y, 0.0f, 1e-4f);
  frames(2);  // 0.25 of 0.5 s
  EXPECT_NEAR(arm.transform().local_position.y, 1.0f, 1e-4f);
  EXPECT_NEAR(yaw(arm), 45.0f, 1e-2f);
  frames(2);
  EXPECT_NEAR(arm.transform().local_position.y, 2.0f, 1e-4f);
  EXPECT_NEAR(yaw(arm), 90.0f, 1e-2f);
}

// Fading into the state already playing is allowed. The fade must start from the object's actual
// height of 4, not from the clip's 0: half of the 1 second fade gives 2, where blending the clip
// with itself would give 0.
TEST_F(FadeTest, CrossFadeByNameBlendsFromWhereTheObjectIs) {
  frames(1);
  arm.transform().local_position.y = 4.0f;  // moved by someone else meanwhile
  animator.cross_fade("Low", 1.0f);
  frames(1 + 4);
  EXPECT_NEAR(arm.transform().local_position.y, 2.0f, 1e-4f);
}

// ---------------------------------------------------------------- missing paths, events, root motion

TEST_F(DoorTest, MissingPathIsReportedOnceAndTheOtherTracksPlay) {
  // Two tracks share the missing path, and the animator is enabled twice below, so there are
  // several chances to report it more than once.
  make_clip("two_leaves", R"({"tracks": [
      {"path": "Leaf", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
      {"path": "Frame/Hinge", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}]},
      {"path": "Frame/Hinge", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})");
  animator.controller = make_controller("gate", R"({"layers": [{"states": [{"name": "Open", "clip": "two_leaves"}]}]})");
  ::testing::internal::CaptureStderr();
  animator.set_enabled(true);
  frames(9);
  animator.set_enabled(false);
  animator.set_enabled(true);
  frames(2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("\"two_leaves\": no object \"Frame/Hinge\" below \"Door\""));
  EXPECT_EQ(err.find("Frame/Hinge"), err.rfind("Frame/Hinge")) << "reported once";
  // Enabling again restarted the clip, and two frames show time 0.125: 90 * 0.125 = 11.25 degrees.
  // The good track therefore still plays after the second start.
  EXPECT_NEAR(yaw(leaf), 11.25f, 1e-3f);
}

// A component with an operation for clip events to call.
class EventProbe : public Component {
 public:
  // Holds the arguments in the order the calls came, so a test can see which event fired, how
  // often and in what sequence.
  std::vector<int> calls;
  void Note(int v) { calls.push_back(v); }
};

void register_probe() {
  Registry& r = Registry::instance();
  // The registry is one shared instance that outlives a single test, and more than one test needs
  // this entry, so it is added only if absent. Clips refer to the component by this registered
  // name, not by the class name.
  if (!r.find("AnimEventProbe")) r.add<EventProbe>("AnimEventProbe").op("Note", &EventProbe::Note);
}

TEST_F(DoorTest, EventsCallTheOperationOnceWhenPlaybackPassesThem) {
  register_probe();
  // The probe goes on the object that carries the animator, which is where the event finds its
  // component.
  auto& probe = door.add_component<EventProbe>();
  // A clip of events alone, with no tracks, so its length is stated. The arguments 0 and 5 tell
  // the two events apart in the recorded calls.
  make_clip("knock", R"({"length": 1, "loop": true, "events": [
      {"time": 0, "component": "AnimEventProbe", "op": "Note", "arg": 0},
      {"time": 0.5, "component": "AnimEventProbe", "op": "Note", "arg": 5}]})");
  animator.controller = make_controller("knock", R"({"layers": [{"states": [{"name": "Knock", "clip": "knock"}]}]})");
  animator.set_enabled(true);
  // An event at time 0 must fire on the very first frame, although playback has not yet moved past
  // anything.
  frames(1);
  EXPECT_EQ(probe.calls, (std::vector<int>{0}));
  frames(4);
  EXPECT_EQ(probe.calls, (std::vector<int>{0, 5}));
  frames(4);  // time 1.0: the loop comes round
  EXPECT_EQ(probe.calls, (std::vector<int>{0, 5, 0}));
  world.set_time_scale(0);
  frames(10);
  EXPECT_EQ(probe.calls.size(), 3u) << "no events while paused";
}

TEST_F(DoorTest, EventWithoutItsComponentIsSkippedWithAWarning) {
  // The type is registered but no probe is added to the door, so the warning is about the object
  // lacking the component, not about an unknown name.
  register_probe();
  make_clip("knock_alone", R"({"events": [{"time": 0, "component": "AnimEventProbe", "op": "Note", "arg": 1}]})");
  animator.controller = make_controller("k", R"({"layers": [{"states": [{"name": "K", "clip": "knock_alone"}]}]})");
  ::testing::internal::CaptureStderr();
  animator.set_enabled(true);
  frames(2);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("has no AnimEventProbe"));
}

// The dog: a walk cycle carries it forward in its own facing, a turn turns it.
class RootMotionTest : public test::AnimationFixture {
 protected:
  // The dog starts away from the origin and turned by 90 degrees, so motion added to its place
  // gives other numbers than a pose copied from the clip. Both clips move the empty path, the dog
  // itself.
  RootMotionTest() {
    make_clip("walk", R"({"loop": true, "tracks": [{"path": "", "property": "position",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 2]}]}]})");
    make_clip("turn", R"({"tracks": [{"path": "", "property": "rotation",
        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, -180, 0]}]}]})");
    animator.controller = make_controller("dog", R"({"layers": [{"states": [
        {"name": "walk", "clip": "walk"}, {"name": "turn", "clip": "turn"}]}]})");
    animator.apply_root_motion = true;
    dog.transform().local_position = {5, 0, 0};
    dog.transform().set_local_euler_degrees({0, 90, 0});  // facing +X
  }

  Object& dog = world.create_object("Dog");
  Animator& animator = dog.add_component<Animator>();
};

TEST_F(RootMotionTest, WalkCycleMovesAlongTheFacingAcrossLoops) {
  // One and a half cycles of 2 units make 3, and the clip's +Z becomes +X through the facing, so x
  // goes from 5 to 8. The jump back from 2 to 0 at the loop must not be taken as movement.
  frames(1 + 12);  // 1.5 s: one and a half cycles
  const glm::vec3 p = dog.transform().local_position;
  EXPECT_NEAR(p.x, 5.0f + 3.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST_F(RootMotionTest, TurnChangesTheFacingByTheClipsRotationOnly) {
  animator.play("turn");
  // The clip's -180 is added to the starting 90 and gives -90; taken as an absolute pose it would
  // read 180. No frame ran before play, so the walk state has not moved the dog from x = 5.
  frames(1 + 20);  // well past its end
  EXPECT_NEAR(yaw(dog), -90.0f, 1e-2f);
  EXPECT_NEAR(dog.transform().local_position.x, 5.0f, 1e-4f);
}

TEST_F(RootMotionTest, WithoutRootMotionTheRootTrackSetsThePose) {
  // The flag is changed before play because the root track's treatment is settled when the state
  // is bound. Half a cycle then puts z at 1, and x drops from 5 to the clip's own 0.
  animator.apply_root_motion = false;
  animator.play("walk");  // bound afresh without root motion
  frames(1 + 4);
  EXPECT_NEAR(dog.transform().local_position.z, 1.0f, 1e-4f);
  EXPECT_NEAR(dog.transform().local_position.x, 0.0f, 1e-4f) << "the clip's value, not a change";
}

}  // namespace
}  // namespace hb
