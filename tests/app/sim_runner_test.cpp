// The scenario executor on a small scene built in code: frame counts, the clock, preference
// commands, calls with arguments, presses, turns, the joystick, and the report it prints.
#include "app/sim_runner.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>

#include "platform/packages/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "hb_test_paths.h"

namespace hb::app::sim {
namespace {

// Counts its frames and takes calls, so every command's effect can be read back.
struct SimProbe : Component {
  // Add accumulates here and build() leaves it at 0, so a count still at 0 proves that no bound or
  // called Add took effect.
  int count = 0;
  // Goes up by one per update() of this component, so the tests read it as the number of frames
  // played so far.
  int updates = 0;
  std::string label;
  glm::vec3 offset{0.0f};

  // Adds rather than assigns, so a call that ran twice or was skipped shows in the total: Add 7,
  // then Add -2, must leave 5.
  void Add(int n) { count += n; }
  void Reset() { count = 0; }
  void update() override { ++updates; }
};

// The registry is one per process while a fixture is built for each test, so the once_flag keeps
// the types from being registered again. The strings given here are the names scripts use. The
// order of the field() calls matters too: the unknown-field error lists "count, updates, label,
// offset" in that order, and a test compares the whole message.
void register_probe() {
  static std::once_flag once;
  std::call_once(once, [] {
    register_all_types();
    Registry::instance()
        .add<SimProbe>("SimProbe")
        .field("count", &SimProbe::count)
        .field("updates", &SimProbe::updates)
        .field("label", &SimProbe::label)
        .field("offset", &SimProbe::offset)
        .op("Add", &SimProbe::Add)
        .op("Reset", &SimProbe::Reset);
  });
}

// Builds the call a Button or Joystick event holds. The operation is looked up on SimProbe
// whatever the target is, so the target must be a SimProbe, and register_probe() must have run
// first because the result of find() is dereferenced at once. The call keeps a pointer to the
// target, which must therefore outlive it. Leaving out arg binds a call without an argument.
BoundCall bind(Component& target, std::string_view op, BoundArg arg = {}) {
  return BoundCall{&target, Registry::instance().find("SimProbe")->op(op), std::move(arg)};
}

// Root/Probe (SimProbe), HUD/Add (adds 5), HUD/Locked (not interactable), HUD/Label,
// Hidden/Inner (inactive parent), Player (tagged) with Head/MainCamera, Stick (Joystick).
class SimRunnerTest : public ::testing::Test {
 protected:
  // The order matters: prepare() runs while engine_ is being initialised, the pointer members then
  // get their nullptr defaults, and only the body calls build(), which fills them in. Derived
  // fixtures change the engine by passing other options.
  explicit SimRunnerTest(EngineOptions options = {}) : engine_(prepare(std::move(options))) { build(); }

  // Hands the options through unchanged. It exists so that the types are registered before the
  // Engine constructor runs, which a call in the constructor body would be too late for.
  static EngineOptions prepare(EngineOptions options) {
    register_probe();
    return options;
  }

  // Scripts reach these objects by path, so a renamed object or a new parent breaks the script
  // texts below. The saved pointers belong to this scene. A load command replaces it, so tests
  // that load a scene must not use probe_ and the others afterwards.
  void build() {
    World& w = engine_.world();
    Object& root = w.create_object("Root");
    probe_ = &w.create_object("Probe", &root).add_component<SimProbe>();
    // Label and offset get values other than their defaults so that the field comparisons have
    // something to tell apart.
    probe_->label = "Door";
    probe_->offset = {1.0f, 2.0f, 3.0f};
    Object& hud = w.create_object("HUD");
    add_ = &w.create_object("Add", &hud).add_component<ui::Button>();
    add_->on_click.push_back(bind(*probe_, "Add", 5));
    locked_ = &w.create_object("Locked", &hud).add_component<ui::Button>();
    locked_->interactable = false;
    // The locked button still has a working call. If a press got through, count would become 1 and
    // the error case for HUD/Locked would fail.
    locked_->on_click.push_back(bind(*probe_, "Add", 1));
    // The two blanks after "Cash" are deliberate: the report test expects this text to match only
    // when both are written.
    w.create_object("Label", &hud).add_component<ui::Text>().text = "Cash  $ 100";
    Object& hidden = w.create_object("Hidden");
    w.create_object("Inner", &hidden);
    // Only the parent is switched off. Inner keeps its own flag, so reports about it have to name
    // "Hidden" as the cause.
    hidden.set_active(false);
    player_ = &w.create_object("Player");
    player_->set_tag("Player");
    // The camera sits two levels below the player, so turn has to search deeper than the direct
    // children to pitch it.
    camera_ = &w.create_object("MainCamera", &w.create_object("Head", player_));
    stick_ = &w.create_object("Stick").add_component<Joystick>();
    stick_->on_move.push_back(bind(*probe_, "Add", 1));
    // Moves add 1 and the release adds 1000, so one number tells both apart as long as fewer than
    // 1000 moves are played: 1030 means 30 moves and one release.
    stick_->on_move_end.push_back(bind(*probe_, "Add", 1000));
  }

  // Empties the report first, so report() holds just the latest run. The engine is not reset:
  // frames, preferences and counts carry over from one run to the next within a test. A script
  // that does not parse is marked as a test failure here, so tests of bad scripts have to use
  // Runner directly.
  Outcome run(std::string_view text) {
    report_.str("");
    const Script script = parse_script(text);
    EXPECT_TRUE(script.ok()) << (script.ok() ? "" : script.errors.front().message);
    return Runner(engine_, report_).run(script);
  }
  std::string report() const { return report_.str(); }

  Engine engine_;
  std::ostringstream report_;
  // These pointers do not own anything; the objects and components live in the world of engine_.
  SimProbe* probe_ = nullptr;
  ui::Button* add_ = nullptr;
  ui::Button* locked_ = nullptr;
  Object* player_ = nullptr;
  Object* camera_ = nullptr;
  Joystick* stick_ = nullptr;
};

// ---------------------------------------------------------------- time

struct FrameCase {
  double seconds;
  double frame_time;
  long long frames;
};

class FramesFor : public ::testing::TestWithParam<FrameCase> {};

// A part of a frame counts as a whole one, while an error in the floating-point quotient must not
// change the count.
TEST_P(FramesFor, CoversTheTimeWithoutARoundingFrame) {
  EXPECT_EQ(frames_for(GetParam().seconds, GetParam().frame_time), GetParam().frames);
}

// 0.03 s at 0.02 s a frame is 1.5 frames and gives 2; 0.01 s at 1/60 still gives 1; zero seconds
// gives 0. In doubles 0.7 / 0.1 comes out just below 7, so cutting off the fraction would give 6
// where 7 is wanted.
INSTANTIATE_TEST_SUITE_P(Waits, FramesFor,
                         ::testing::Values(FrameCase{1.0, 1.0 / 60.0, 60}, FrameCase{1.0, 0.02, 50},
                                           FrameCase{0.5, 1.0 / 60.0, 30}, FrameCase{0.01, 1.0 / 60.0, 1},
                                           FrameCase{1.0 / 60.0, 1.0 / 60.0, 1}, FrameCase{0.0, 0.02, 0},
                                           FrameCase{0.03, 0.02, 2}, FrameCase{3600.0, 0.1, 36000},
                                           FrameCase{0.7, 0.1, 7}, FrameCase{2.9, 0.1, 29}));

// The runs share one engine, so the counts add up: 3 frames, then 60 for one second at the default
// frame time, makes 63. Zero seconds and zero frames are valid and play nothing. The engine's own
// frame_count has to agree with the probe.
TEST_F(SimRunnerTest, WaitAndFramesPlayExactlyThatManyFrames) {
  EXPECT_TRUE(run("frames 3").ok());
  EXPECT_EQ(probe_->updates, 3);
  EXPECT_TRUE(run("wait 1").ok());
  EXPECT_EQ(probe_->updates, 63);
  EXPECT_TRUE(run("wait 0\nframes 0").ok());
  EXPECT_EQ(probe_->updates, 63);
  EXPECT_EQ(engine_.world().time().frame_count, 63u);
}

// The window's route measurement draws after each frame a script plays, whatever command
// played it, and sees the world as that frame left it.
TEST_F(SimRunnerTest, TheAfterFrameCallSeesEveryFrameOfEveryCommand) {
  std::vector<int> seen;
  // The callback holds a reference to the local vector, while engine_ outlives the test body. It
  // therefore has to be taken off again before seen goes out of scope.
  engine_.set_after_frame([&] { seen.push_back(probe_->updates); });
  EXPECT_TRUE(run("frames 2\nwait 0.05\njoystick 0 1 0.02\npress HUD/Add\n").ok()) << report();
  // At 60 frames a second 0.05 s is 3 frames, and 0.02 s is 1.2 frames, rounded up to 2. With the
  // first 2 that makes 7.
  ASSERT_EQ(seen.size(), 2u + 3u + 2u) << "frames 2, then 0.05 s and 0.02 s of frames; a press plays none";
  // Entry i must be i + 1. A callback that ran before the frame's update would record i instead,
  // and a skipped frame would leave a gap.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i) + 1);
  engine_.set_after_frame({});
  // An empty function switches the callback off, so one more frame leaves the vector at 7 entries.
  EXPECT_TRUE(run("frames 1").ok());
  EXPECT_EQ(seen.size(), 7u);
}

class SimRunnerAtFrameTime : public SimRunnerTest {
 protected:
  SimRunnerAtFrameTime() : SimRunnerTest(options()) {}
  // Static because it is called to build the base class argument, before any part of this object
  // exists.
  static EngineOptions options() {
    EngineOptions o;
    o.frame_time = 0.02;
    // Thirty seconds before midnight, so that a wait of one minute has to carry over into the next
    // date while the offset stays +02:00.
    o.start_time = parse_iso_moment("2026-03-01T23:59:30+02:00", 0);
    return o;
  }
};

// One minute at 0.02 s is 3000 frames and moves the clock from 23:59:30 to 00:00:30 the next day.
// The comparison is on the full text with seven decimals, so a drift of a single 100 ns step
// fails.
TEST_F(SimRunnerAtFrameTime, ClockMovesWithTheFramesRealTime) {
  EXPECT_TRUE(run("wait 60").ok());
  EXPECT_EQ(probe_->updates, 3000);
  EXPECT_EQ(to_iso_text(engine_.clock().now()), "2026-03-02T00:00:30.0000000+02:00");
  // An hour later to the tick, though 0.02 is no exact float.
  EXPECT_TRUE(run("wait 3600").ok());
  // This wait alone is 180000 frames, enough for errors added up frame by frame to reach the
  // printed digits.
  EXPECT_EQ(to_iso_text(engine_.clock().now()), "2026-03-02T01:00:30.0000000+02:00");
  // Pausing stops game time, not the wall clock.
  engine_.world().set_time_scale(0);
  // 50 frames of 0.02 s are one second, so the clock goes from 30 to 31 although the time scale is
  // 0.
  EXPECT_TRUE(run("frames 50").ok());
  EXPECT_EQ(to_iso_text(engine_.clock().now()), "2026-03-02T01:00:31.0000000+02:00");
}

// ---------------------------------------------------------------- scenes

class SimRunnerWithScenes : public SimRunnerTest {
 protected:
  SimRunnerWithScenes() : SimRunnerTest(options()) {}
  static EngineOptions options() {
    EngineOptions o;
    // Scene commands need a content directory with a catalogue. In this one index 0 is SimLobby
    // and index 1 is SimRoom, which the load tests rely on.
    o.content_dir = std::string(HB_TEST_DATA_DIR) + "/sim";
    return o;
  }
};

// No frames command stands between load and the expectations, so the load must be complete when
// its line ends. The two runs cover both ways to name a scene: loading by index and checking by
// name, then the reverse. The last line expects an empty text.
TEST_F(SimRunnerWithScenes, LoadReplacesTheSceneBeforeTheNextLine) {
  EXPECT_TRUE(run("load 1\nexpect scene SimRoom\nexpect scene 1\nexpect active Room/Lamp false\n").ok()) << report();
  EXPECT_EQ(find_by_path(engine_.world(), "Root"), nullptr) << "the scene built in code outlived the load";
  EXPECT_TRUE(run("load SimLobby\nexpect scene 0\nexpect text HUD/Name/Label \n").ok()) << report();
}

TEST_F(SimRunnerWithScenes, ARefusedLoadIsAnErrorAndKeepsTheScene) {
  ASSERT_TRUE(run("load SimRoom").ok());
  const Outcome outcome = run("load Attic\nexpect scene SimRoom\n");
  EXPECT_TRUE(outcome.stopped);
  EXPECT_NE(report().find("error line 1: load Attic: the scene was refused: scene \"Attic\" is not in the catalogue"),
            std::string::npos)
      << report();
  EXPECT_EQ(engine_.world().scene().name, "SimRoom");
}

// ---------------------------------------------------------------- the report

TEST_F(SimRunnerTest, ReportsEachExpectationWithItsLineAndTheSummary) {
  const Outcome outcome = run(
      "# a comment\n"
      "expect text HUD/Label Cash  $ 100\n"
      "expect text HUD/Label Cash $ 100   # one blank\n"
      "frames 1\n"
      "expect field Root/Probe SimProbe updates 1\n");
  EXPECT_EQ(outcome.passed, 2);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_FALSE(outcome.stopped);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.first_bad_line, 3);
  // Compares the whole report, which also shows that commands such as frames print nothing when
  // they succeed.
  EXPECT_EQ(report(),
            "ok line 2: expect text HUD/Label Cash  $ 100\n"
            "FAIL line 3: expect text HUD/Label Cash $ 100   # one blank: found \"Cash  $ 100\"\n"
            "ok line 5: expect field Root/Probe SimProbe updates 1\n"
            "2 passed, 1 failed\n");
}

TEST_F(SimRunnerTest, AScriptThatDoesNotParseRunsNothing) {
  std::ostringstream out;
  const Outcome outcome = Runner(engine_, out).run(parse_script("frames 5\nframes five\n"));
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.first_bad_line, 2);
  EXPECT_EQ(probe_->updates, 0);
  EXPECT_EQ(out.str(),
            "error line 2: frames five: \"five\" is not a whole number (a frame count)\n"
            "the script did not run: 1 bad line\n"
            "0 passed, 0 failed\n");
}

// ---------------------------------------------------------------- preferences

TEST_F(SimRunnerTest, PrefCommandsWriteTheStoreAndExpectationsReadIt) {
  const Outcome outcome = run(
      "pref set int Cash 250\n"
      "pref set string PlayerName Big  Bob\n"
      "expect pref int Cash 250\n"
      "expect pref string PlayerName Big  Bob\n"
      "pref delete Cash\n"
      "expect pref int Cash 0\n"         // absent is not 0
      "expect pref int PlayerName 0\n"   // a text is not an int
      "expect pref string Cash \n");
  EXPECT_EQ(engine_.prefs().get_string("PlayerName"), "Big  Bob");
  EXPECT_FALSE(engine_.prefs().has_key("Cash"));
  EXPECT_EQ(outcome.passed, 2);
  EXPECT_EQ(outcome.failed, 3);
  EXPECT_NE(report().find("FAIL line 6: expect pref int Cash 0: found nothing stored"), std::string::npos);
  EXPECT_NE(report().find("FAIL line 7: expect pref int PlayerName 0: found string \"Big  Bob\""), std::string::npos);
}

// ---------------------------------------------------------------- calls

TEST_F(SimRunnerTest, CallPassesAnIntArgumentToTheOperation) {
  // The argument reaches the runner as text and is converted to the type the operation takes, the
  // minus sign included: 7 - 2 = 5.
  const Outcome outcome = run("call Root/Probe SimProbe Add 7\ncall Root/Probe SimProbe Add -2\n"
                              "expect field Root/Probe SimProbe count 5\n");
  EXPECT_TRUE(outcome.ok()) << report();
  EXPECT_EQ(probe_->count, 5);
  EXPECT_TRUE(run("call Root/Probe SimProbe Reset").ok());
  EXPECT_EQ(probe_->count, 0);
}

// The reason is the exact text between the repeated command and the line end in the report, so a
// change of wording in the runner has to be made here too.
struct ErrorCase {
  const char* script;  // its first line is the one that cannot run
  const char* reason;
};

// Combines the scene fixture with a parameter. WithParamInterface is used because TestWithParam
// would bring in a second Test base class.
class SimRunnerErrors : public SimRunnerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SimRunnerErrors, StopTheScriptAtTheirLineAndStillPrintTheSummary) {
  // Two commands follow the bad one. Add 1 would leave a trace in count if it ran, and expect
  // scene would change the summary's totals.
  const std::string script = std::string(GetParam().script) + "\ncall Root/Probe SimProbe Add 1\nexpect scene 0\n";
  const Outcome outcome = run(script);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.first_bad_line, 1);
  EXPECT_EQ(probe_->count, 0) << "a line after the error ran, or the failed command did something";
  const std::string expected_line = "error line 1: " + std::string(GetParam().script) + ": " + GetParam().reason + "\n";
  EXPECT_EQ(report(), expected_line + "stopped: 2 later commands did not run\n0 passed, 0 failed\n");
}

// These are errors, not failed expectations: an expect line whose object, component or field does
// not exist stops the script, while a wrong value only counts as failed. Gizmo and Button show two
// different causes: a type nobody registered, and a known type that this object does not have.
INSTANTIATE_TEST_SUITE_P(
    CommandsThatCannotRun, SimRunnerErrors,
    ::testing::Values(
        ErrorCase{"call Root/Probe SimProbe Add seven",
                  "argument of SimProbe.Add: \"seven\" is not an int (it takes an int)"},
        ErrorCase{"call Root/Probe SimProbe Add 1.5",
                  "argument of SimProbe.Add: expected an integer, found a number 1.5 (it takes an int)"},
        ErrorCase{"call Root/Probe SimProbe Add", "argument of SimProbe.Add: missing (it takes an int)"},
        ErrorCase{"call Root/Probe SimProbe Reset 3",
                  "argument of SimProbe.Reset: the operation takes no argument, found 3 (it takes no argument)"},
        ErrorCase{"call Root/Probe SimProbe Explode", "SimProbe has no operation \"Explode\""},
        ErrorCase{"call Root/Probe Gizmo Add 1", "unknown component type \"Gizmo\""},
        ErrorCase{"call Root/Probe Button Add 1", "object \"Root/Probe\" has no Button"},
        ErrorCase{"call Root/Nothing SimProbe Add 1", "no object at path \"Root/Nothing\""},
        ErrorCase{"press HUD/Locked", "button \"HUD/Locked\" is not interactable"},
        ErrorCase{"press HUD/Label", "object \"HUD/Label\" has no Button"},
        ErrorCase{"press HUD/Missing", "no object at path \"HUD/Missing\""},
        ErrorCase{"expect field Root/Probe SimProbe colour 1",
                  "SimProbe has no field \"colour\" (it has: count, updates, label, offset)"},
        ErrorCase{"expect text Root/Probe hello", "object \"Root/Probe\" has no Text"},
        ErrorCase{"expect active Nowhere true", "no object at path \"Nowhere\""}));

// There is no frame between the press and the expectation, so the click's calls must have run when
// the press line ends: 5 after the first press, 10 after the second.
TEST_F(SimRunnerTest, PressRunsTheButtonsCallsAtOnce) {
  EXPECT_TRUE(run("press HUD/Add\nexpect field Root/Probe SimProbe count 5\npress HUD/Add").ok()) << report();
  EXPECT_EQ(probe_->count, 10);
}

TEST_F(SimRunnerTest, PressNeedsAnActiveEnabledButton) {
  // The path lookup finds objects under an inactive parent as well. The new button is active
  // itself, so the message must name the ancestor that is switched off.
  Object& hidden_button = engine_.world().create_object("Button", find_by_path(engine_.world(), "Hidden/Inner"));
  hidden_button.add_component<ui::Button>().on_click.push_back(bind(*probe_, "Add", 1));
  EXPECT_TRUE(run("press Hidden/Inner/Button").stopped);
  EXPECT_NE(report().find("button \"Hidden/Inner/Button\" is inactive because \"Hidden\" is inactive"),
            std::string::npos)
      << report();
  // Here the object stays active and just the component is off, which has its own message.
  add_->set_enabled(false);
  EXPECT_TRUE(run("press HUD/Add").stopped);
  EXPECT_NE(report().find("the Button on \"HUD/Add\" is disabled"), std::string::npos) << report();
  EXPECT_EQ(probe_->count, 0);
}

// On a laid-out screen a press is a tap at the button's centre, so what covers it takes it.
TEST_F(SimRunnerTest, PressOnAScreenIsTakenByWhatCoversTheButton) {
  // The HUD made in build() has no Canvas, so this test sets up a screen of its own.
  World& w = engine_.world();
  Object& canvas = w.create_object("Screen");
  canvas.add_component<ui::Canvas>();
  Object& play = w.create_object("Play", &canvas);
  play.add_component<ui::UiRect>();
  play.add_component<ui::Image>();
  play.add_component<ui::Button>().on_click.push_back(bind(*probe_, "Add", 3));
  Object& cover = w.create_object("Popup", &canvas);  // later sibling: drawn above, fills the screen
  cover.add_component<ui::Image>();
  EXPECT_TRUE(run("press Screen/Play").stopped);
  EXPECT_NE(report().find("a tap at the centre of \"Screen/Play\" lands on \"Screen/Popup\""), std::string::npos)
      << report();
  EXPECT_EQ(probe_->count, 0);
  // With the popup inactive the same press goes through, which shows that the cover alone had
  // blocked it.
  cover.set_active(false);
  EXPECT_TRUE(run("press Screen/Play").ok()) << report();
  EXPECT_EQ(probe_->count, 3);
}

// ---------------------------------------------------------------- expectations on objects

TEST_F(SimRunnerTest, ExpectActiveSeesTheHierarchyAndSaysWhyNot) {
  // Inner's own flag is on, so the first line passes only if the state of its parents counts. The
  // third line asks the opposite and fails with the reason, without stopping the script.
  const Outcome outcome = run("expect active Hidden/Inner false\nexpect active HUD/Add true\n"
                              "expect active Hidden/Inner true\n");
  EXPECT_EQ(outcome.passed, 2);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_NE(report().find("FAIL line 3: expect active Hidden/Inner true: found inactive because \"Hidden\" is inactive"),
            std::string::npos)
      << report();
}

// A false here means the expectation is counted as failed. The test also requires that the script
// did not stop, so a wrong value is kept apart from an error.
struct FieldCase {
  const char* line;
  bool passes;
};

class SimRunnerFields : public SimRunnerTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(SimRunnerFields, CompareTheFieldsJson) {
  const Outcome outcome = run(GetParam().line);
  EXPECT_FALSE(outcome.stopped) << report();
  EXPECT_EQ(outcome.passed == 1, GetParam().passes) << report();
}

// Numbers may differ slightly: 1.00005 matches 1 and 1.001 does not. Arrays need the same length.
// A text may be written bare or as a quoted JSON string, and its case counts. The boolean false
// does not match the number 0.
INSTANTIATE_TEST_SUITE_P(
    Values, SimRunnerFields,
    ::testing::Values(FieldCase{"expect field Root/Probe SimProbe offset [1, 2, 3]", true},
                      FieldCase{"expect field Root/Probe SimProbe offset [1.00005,2,3]", true},
                      FieldCase{"expect field Root/Probe SimProbe offset [1.001, 2, 3]", false},
                      FieldCase{"expect field Root/Probe SimProbe offset [1, 2]", false},
                      FieldCase{"expect field Root/Probe SimProbe label Door", true},
                      FieldCase{"expect field Root/Probe SimProbe label \"Door\"", true},
                      FieldCase{"expect field Root/Probe SimProbe label door", false},
                      FieldCase{"expect field Root/Probe SimProbe count 0", true},
                      FieldCase{"expect field Root/Probe SimProbe count 0.00001", true},
                      FieldCase{"expect field Root/Probe SimProbe count false", false},
                      FieldCase{"expect field HUD/Add Button interactable true", true},
                      FieldCase{"expect field HUD/Locked Button interactable true", false}));

TEST(JsonMatches, NumbersWithinTheToleranceAndEverythingElseExactly) {
  // The two numbers differ by about 0.00027, the gap between 12345.678 and the nearest float.
  EXPECT_TRUE(json_matches(Json(12345.677734375), Json(12345.678)));  // a float's precision
  EXPECT_FALSE(json_matches(Json(0.0), Json(0.001)));
  // Object keys may come in a different order, and the tolerance also holds for numbers inside an
  // object. The next check shows that an additional key is a mismatch.
  EXPECT_TRUE(json_matches(Json{{"a", 1}, {"b", "x"}}, Json{{"b", "x"}, {"a", 1.00001}}));
  EXPECT_FALSE(json_matches(Json{{"a", 1}}, Json{{"a", 1}, {"b", 2}}));
  EXPECT_FALSE(json_matches(Json("1"), Json(1)));
  EXPECT_FALSE(json_matches(Json(true), Json(1)));
  EXPECT_TRUE(json_matches(Json(nullptr), Json(nullptr)));
}

// ---------------------------------------------------------------- movement

TEST_F(SimRunnerTest, TurnYawsThePlayerAndPitchesItsCamera) {
  // Turns add up: 90 and 90 make 180 degrees, which brings forward from +z to -z. The second line
  // leaves out the pitch, which counts as 0, so the camera stays at 30.
  EXPECT_TRUE(run("turn 90 30\nturn 90").ok()) << report();
  const glm::vec3 forward = player_->transform().forward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
  // Pitch must go to the camera alone; tilting the player as well would give its forward a y part.
  EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
  EXPECT_NEAR(camera_->transform().local_euler_degrees().x, 30.0f, 1e-3f);
  EXPECT_NEAR(camera_->transform().local_euler_degrees().y, 0.0f, 1e-3f);
}

TEST_F(SimRunnerTest, TurnNeedsAPlayer) {
  // The object is still named "Player", so this shows that it is found by its tag and not by its
  // name.
  player_->set_tag("Untagged");
  EXPECT_TRUE(run("turn 10").stopped);
  EXPECT_NE(report().find("no active object tagged \"Player\""), std::string::npos);
}

TEST_F(SimRunnerTest, JoystickHoldsForThoseFramesThenReleases) {
  // Half a second is 30 frames at the default frame time.
  EXPECT_TRUE(run("joystick 0 1 0.5").ok()) << report();
  // on_move each frame held, on_move_end once on release.
  EXPECT_EQ(probe_->count, 30 + 1000);
  // After the release the stick must be back at rest, or later frames would go on seeing input.
  EXPECT_FALSE(stick_->held());
  EXPECT_EQ(stick_->input(), glm::vec2(0.0f));
}

TEST_F(SimRunnerTest, JoystickNeedsAnActiveOne) {
  // An inactive stick counts as none, and the command is an error instead of a wait without
  // effect.
  stick_->object().set_active(false);
  EXPECT_TRUE(run("joystick 1 0 1").stopped);
  EXPECT_NE(report().find("no active Joystick in the scene"), std::string::npos);
}

}  // namespace
}  // namespace hb::app::sim
