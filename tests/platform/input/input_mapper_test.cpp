// From event lists to what a frame asks: keys and sticks move, drags and the right stick
// look (with the player's sensitivity and invert), fingers that land on the UI belong to it
// until they lift while the others look, action keys name actions, and a focused text field
// takes the keys for typing.
#include <gtest/gtest.h>

#include "platform/input/input_mapper.h"

namespace hb::input {
namespace {

// The UI takes touches in the left half of a 1000-pixel-wide screen.
bool left_half_is_ui(glm::vec2 p) { return p.x < 500.0f; }

// Passes the events to the mapper in order, then closes the frame with a single take. Held keys,
// sticks and fingers stay in the mapper between calls, so successive feeds act as successive
// frames. dt matters for the stick look, which is a speed; a drag is measured in pixels.
FrameInput feed(InputMapper& m, const std::vector<InputEvent>& events, float dt = 1.0f / 60.0f) {
  for (const InputEvent& e : events) m.handle(e);
  return m.take(dt);
}

// The second field says pressed and the third says auto-repeat. The fourth, shift, is left at its
// default; the ShiftTab case sets it.
KeyEvent down(Key k) { return {k, true, false}; }
KeyEvent up(Key k) { return {k, false, false}; }
PointerEvent finger(PointerPhase phase, int id, float x, float y) { return {phase, id, {x, y}}; }

struct MoveCase {
  // Becomes part of the test's name through the generator at the end of the suite, so it must be
  // unique in the suite and made of letters and digits.
  std::string name;
  std::vector<Key> held;
  glm::vec2 expected;
};

class KeyMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(KeyMoveTest, HeldKeysGiveTheMove) {
  InputMapper m(left_half_is_ui);
  std::vector<InputEvent> events;
  // The keys go down in one frame and are not released, so the move comes from the whole set held
  // together.
  for (Key k : GetParam().held) events.push_back(down(k));
  const glm::vec2 move = feed(m, events).move;
  EXPECT_NEAR(move.x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(move.y, GetParam().expected.y, 1e-5f);
}

// Directions are combined before the length is limited: W and D give (1, 1), which is scaled to
// 0.7071 on each axis so that a diagonal is no faster. W and the up arrow both mean forward and
// count once, giving 1 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMoveTest,
    ::testing::Values(MoveCase{"Nothing", {}, {0, 0}}, MoveCase{"W", {Key::w}, {0, 1}},
                      MoveCase{"ArrowDown", {Key::down}, {0, -1}}, MoveCase{"A", {Key::a}, {-1, 0}},
                      MoveCase{"RightArrow", {Key::right}, {1, 0}},
                      MoveCase{"Diagonal", {Key::w, Key::d}, {0.70710678f, 0.70710678f}},
                      MoveCase{"OppositesCancel", {Key::w, Key::s}, {0, 0}},
                      MoveCase{"WAndUpAreOneStep", {Key::w, Key::up}, {0, 1}}),
    [](const ::testing::TestParamInfo<MoveCase>& p) { return p.param.name; });

TEST(InputMapper, AMoveLastsUntilTheKeyIsReleased) {
  InputMapper m(left_half_is_ui);
  EXPECT_EQ(feed(m, {down(Key::w)}).move, glm::vec2(0, 1));
  // No event arrives in this frame; the move comes from the remembered key state, not from the
  // press.
  EXPECT_EQ(feed(m, {}).move, glm::vec2(0, 1));
  EXPECT_EQ(feed(m, {up(Key::w)}).move, glm::vec2(0, 0));
}

TEST(InputMapper, ThreeFingersAtOnceJoystickLookAndButton) {
  InputMapper m(left_half_is_ui);
  const FrameInput f = feed(m, {finger(PointerPhase::down, 0, 100, 800),   // thumb on the joystick
                                finger(PointerPhase::down, 1, 800, 400),   // other thumb looks
                                finger(PointerPhase::move, 0, 120, 780),
                                finger(PointerPhase::move, 1, 840, 380),
                                finger(PointerPhase::down, 2, 300, 200),   // a button
                                finger(PointerPhase::up, 2, 300, 200)});
  // The list keeps the order of the events, and finger 1 is missing from it because it landed at x
  // = 800, outside the UI's half. Finger 2 goes down and up within one frame, and both phases are
  // kept, so a quick tap is not lost.
  EXPECT_EQ(f.ui_pointers, (std::vector<UiPointer>{{PointerPhase::down, 0, {100, 800}},
                                                   {PointerPhase::move, 0, {120, 780}},
                                                   {PointerPhase::down, 2, {300, 200}},
                                                   {PointerPhase::up, 2, {300, 200}}}));
  // Finger 1 went from (800, 400) to (840, 380): 40 pixels right and 20 up. Screen y grows
  // downwards, so the mapper turns its sign round for the look.
  EXPECT_NEAR(f.look.x, 40 * kLookDegreesPerPixel, 1e-5f);
  EXPECT_NEAR(f.look.y, 20 * kLookDegreesPerPixel, 1e-5f);  // dragged up: looks up
  EXPECT_TRUE(m.ui_owns(0));
  EXPECT_TRUE(m.looking_with(1));
}

TEST(InputMapper, AFingerKeepsItsOwnerWhereverItSlides) {
  InputMapper m(left_half_is_ui);
  // A look drag that crosses onto the UI keeps looking; a joystick thumb that slides off it
  // keeps steering.
  const FrameInput f = feed(m, {finger(PointerPhase::down, 1, 800, 400), finger(PointerPhase::move, 1, 400, 400),
                                finger(PointerPhase::down, 0, 100, 100), finger(PointerPhase::move, 0, 900, 100)});
  // The owner is chosen where the finger lands and is not asked again as it moves, so the full 400
  // pixels to the left count although the drag ends in the UI's half.
  EXPECT_NEAR(f.look.x, -400 * kLookDegreesPerPixel, 1e-4f);
  ASSERT_EQ(f.ui_pointers.size(), 2u);
  EXPECT_EQ(f.ui_pointers[1].position, glm::vec2(900, 100));
  // The move after the lift belongs to no finger that is down, so it neither looks nor reaches the
  // UI. Finger 0 is still held but sent nothing in this frame, which leaves the UI list empty too.
  const FrameInput lifted = feed(m, {finger(PointerPhase::up, 1, 400, 400), finger(PointerPhase::move, 1, 0, 0)});
  EXPECT_EQ(lifted.look, glm::vec2(0));
  EXPECT_TRUE(lifted.ui_pointers.empty());
}

TEST(InputMapper, TheRightMouseButtonAlwaysLooks) {
  InputMapper m(left_half_is_ui);
  // Both pointers go down at x = 100, in the UI's half. The look pointer skips the UI test and
  // turns by its 10 pixels, while the ordinary mouse pointer is handed to the UI.
  const FrameInput f = feed(m, {PointerEvent{PointerPhase::down, kMouseLookPointer, {100, 100}},
                                PointerEvent{PointerPhase::move, kMouseLookPointer, {110, 100}},
                                PointerEvent{PointerPhase::down, kMousePointer, {100, 100}}});
  EXPECT_NEAR(f.look.x, 10 * kLookDegreesPerPixel, 1e-5f);
  ASSERT_EQ(f.ui_pointers.size(), 1u);
  EXPECT_EQ(f.ui_pointers[0].id, kMousePointer);
}

TEST(InputMapper, SensitivityAndInvertShapeTheLook) {
  InputMapper m(left_half_is_ui);
  PlayerSettings s;
  s.look_sensitivity_x = 200;
  s.look_sensitivity_y = 50;  // each axis its own: a mix-up of the two shows here
  s.look_invert = true;
  m.set_settings(s);
  const FrameInput f = feed(m, {finger(PointerPhase::down, 4, 600, 600), finger(PointerPhase::move, 4, 610, 590)});
  // Sensitivity is a percentage: 10 pixels right at 200 count as 20. The 10 pixels up at 50 count
  // as 5, and the invert setting makes them negative.
  EXPECT_NEAR(f.look.x, 20 * kLookDegreesPerPixel, 1e-5f);
  EXPECT_NEAR(f.look.y, -5 * kLookDegreesPerPixel, 1e-5f);
  // The right stick follows the same settings.
  const FrameInput stick = feed(m, {StickEvent{StickAxis::right_y, -1.0f}}, 1.0f);
  // Pushed fully away for one second, the stick would look up by the whole constant; 50 percent
  // halves that and invert flips it.
  EXPECT_NEAR(stick.look.y, -0.5f * kStickLookDegreesPerSecond, 1e-3f);
}

TEST(InputMapper, TheDeadZoneIsThePlayers) {
  InputMapper m(left_half_is_ui);
  PlayerSettings s;
  // A percentage of the stick's travel: 40 means that positions below 0.4 count as rest.
  s.dead_zone = 40;
  m.set_settings(s);
  EXPECT_EQ(feed(m, {StickEvent{StickAxis::left_x, 0.35f}}).move, glm::vec2(0));
  // Past it the travel is rescaled: 0.7 is half-way from 0.4 to 1.
  EXPECT_NEAR(feed(m, {StickEvent{StickAxis::left_x, 0.7f}}).move.x, 0.5f, 1e-5f);
  s.dead_zone = 5;
  m.set_settings(s);
  // The same 0.35 that gave nothing before now counts: (0.35 - 0.05) / 0.95 is about 0.316. New
  // settings take effect without a new mapper.
  EXPECT_GT(feed(m, {StickEvent{StickAxis::left_x, 0.35f}}).move.x, 0.3f);
}

TEST(InputMapper, RemappedKeysMoveAndActAndTheOldOnesDoNot) {
  InputMapper m(left_half_is_ui);
  PlayerSettings s;
  // bind reports whether it took the key. The checks below depend on both bindings, so the test
  // stops here if one is refused.
  ASSERT_TRUE(s.bindings.bind(BoundAction::context, Key::f));
  ASSERT_TRUE(s.bindings.bind(BoundAction::forward, Key::i));
  m.set_settings(s);
  EXPECT_EQ(feed(m, {down(Key::f)}).actions, (std::vector<Action>{Action::context}));
  EXPECT_TRUE(feed(m, {down(Key::e)}).actions.empty());
  EXPECT_EQ(feed(m, {down(Key::i)}).move, glm::vec2(0, 1));
  EXPECT_EQ(feed(m, {up(Key::i), down(Key::w)}).move, glm::vec2(0)) << "W no longer walks";
  // Space, Esc and the arrows are not the bindings' to take.
  EXPECT_EQ(feed(m, {up(Key::w), down(Key::space)}).actions, (std::vector<Action>{Action::context}));
  EXPECT_EQ(feed(m, {down(Key::up)}).move, glm::vec2(0, 1));
}

TEST(InputMapper, ARemappedControllerButtonActs) {
  InputMapper m(left_half_is_ui);
  PlayerSettings s;
  ASSERT_TRUE(s.bindings.bind(BoundAction::run, PadButton::y));
  m.set_settings(s);
  EXPECT_EQ(feed(m, {PadButtonEvent{PadButton::y, true}}).actions, (std::vector<Action>{Action::run}));
  // X runs by default, as the PadX case shows; moving run to Y leaves X without an action.
  EXPECT_TRUE(feed(m, {PadButtonEvent{PadButton::x, true}}).actions.empty());
}

TEST(InputMapper, ACaptureTakesTheNextPressAndNothingElse) {
  InputMapper m(left_half_is_ui);
  m.capture_next();
  // The arrows still move the focus while waiting; the first bindable key is taken.
  const FrameInput f = feed(m, {down(Key::down), down(Key::g), down(Key::e)});
  ASSERT_TRUE(f.captured.has_value());
  EXPECT_EQ(f.captured->key, Key::g);
  EXPECT_EQ(f.actions, (std::vector<Action>{Action::focus_down, Action::context}));
  EXPECT_FALSE(m.capturing());
  // A capture covers one press, so it has to be asked for again before each try.
  m.capture_next();
  // Cancelling is reported as a captured result with its flag set, so the caller can tell it from
  // a frame in which nothing was pressed.
  const FrameInput cancelled = feed(m, {down(Key::escape)});
  ASSERT_TRUE(cancelled.captured.has_value());
  EXPECT_TRUE(cancelled.captured->cancelled);
  EXPECT_TRUE(cancelled.actions.empty()) << "the Esc that cancels does not also pause";
  m.capture_next();
  const FrameInput pad = feed(m, {PadButtonEvent{PadButton::y, true}});
  ASSERT_TRUE(pad.captured.has_value());
  EXPECT_EQ(pad.captured->pad, PadButton::y);
}

struct ActionCase {
  std::string name;
  InputEvent event;
  std::vector<Action> expected;
};

class ActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionTest, KeysAndButtonsNameActions) {
  // A fresh mapper for each case, so no held key or stick is carried from one row to the next.
  InputMapper m(left_half_is_ui);
  EXPECT_EQ(feed(m, {GetParam().event}).actions, GetParam().expected);
}

// Auto-repeat is judged by action: a repeated E gives nothing, so holding it does not press again,
// while a repeated arrow goes on moving the focus. Tab picks its direction from the event's own
// shift flag. Releases name no action, for keys and pad buttons alike.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionTest,
    ::testing::Values(ActionCase{"E", down(Key::e), {Action::context}},
                      ActionCase{"Space", down(Key::space), {Action::context}},
                      ActionCase{"Shift", down(Key::shift), {Action::run}},
                      ActionCase{"Escape", down(Key::escape), {Action::pause}},
                      ActionCase{"P", down(Key::p), {Action::pause}},
                      ActionCase{"F1", down(Key::f1), {Action::toggle_settings}},
                      ActionCase{"F3", down(Key::f3), {Action::toggle_debug}},
                      ActionCase{"F11", down(Key::f11), {Action::toggle_fullscreen}},
                      ActionCase{"RepeatIgnored", KeyEvent{Key::e, true, true}, {}},
                      ActionCase{"ReleaseIgnored", up(Key::space), {}},
                      ActionCase{"OtherKey", down(Key::other), {}},
                      ActionCase{"Tab", down(Key::tab), {Action::focus_next}},
                      ActionCase{"ShiftTab", KeyEvent{Key::tab, true, false, true}, {Action::focus_previous}},
                      ActionCase{"Enter", down(Key::enter), {Action::activate}},
                      ActionCase{"HeldArrowWalksTheFocus", KeyEvent{Key::left, true, true}, {Action::focus_left}},
                      ActionCase{"PadA", PadButtonEvent{PadButton::a, true}, {Action::activate}},
                      ActionCase{"PadDpad", PadButtonEvent{PadButton::dpad_right, true}, {Action::focus_right}},
                      ActionCase{"PadShoulder", PadButtonEvent{PadButton::shoulder_left, true}, {Action::focus_previous}},
                      ActionCase{"PadX", PadButtonEvent{PadButton::x, true}, {Action::run}},
                      ActionCase{"PadStart", PadButtonEvent{PadButton::start, true}, {Action::pause}},
                      ActionCase{"PadBack", PadButtonEvent{PadButton::back, true}, {Action::toggle_settings}},
                      ActionCase{"PadRelease", PadButtonEvent{PadButton::a, false}, {}}),
    [](const ::testing::TestParamInfo<ActionCase>& p) { return p.param.name; });

TEST(InputMapper, ATextFieldTakesTheKeys) {
  InputMapper m(left_half_is_ui);
  m.set_typing(true);
  // The letters reach the field through the TextEvent; the W and E key presses are swallowed, so
  // they neither walk nor act.
  const FrameInput f = feed(m, {down(Key::w), down(Key::e), TextEvent{"we"}, down(Key::backspace),
                                down(Key::backspace), down(Key::enter), down(Key::f3)});
  EXPECT_EQ(f.move, glm::vec2(0));
  EXPECT_EQ(f.actions, (std::vector<Action>{Action::toggle_debug}));  // window keys still work
  EXPECT_EQ(f.typed, "we");
  // Erasures come as a count beside the text and do not shorten it: typed is still "we" after two
  // backspaces.
  EXPECT_EQ(f.erased, 2);
  EXPECT_TRUE(f.submitted);
  m.set_typing(false);
  // With typing off the text event is dropped, and E names its action again.
  const FrameInput after = feed(m, {TextEvent{"x"}, down(Key::e)});
  EXPECT_TRUE(after.typed.empty());
  EXPECT_EQ(after.actions, (std::vector<Action>{Action::context}));
}

TEST(InputMapper, SticksMoveAndLookPastTheirDeadZone) {
  InputMapper m(left_half_is_ui);
  EXPECT_EQ(feed(m, {StickEvent{StickAxis::left_x, 0.15f}}).move, glm::vec2(0));  // resting drift
  // The mapper remembers the last value of each axis, so left_x is set back to zero before the
  // forward push is measured.
  const FrameInput pushed = feed(m, {StickEvent{StickAxis::left_x, 0.0f}, StickEvent{StickAxis::left_y, -1.0f}});
  EXPECT_NEAR(pushed.move.y, 1.0f, 1e-5f);  // pushed away is forward
  const FrameInput look = feed(m, {StickEvent{StickAxis::right_x, 1.0f}}, 0.5f);
  // A full push for half a second turns by half the constant. Unlike a drag, the stick goes on
  // turning with time while it is held.
  EXPECT_NEAR(look.look.x, kStickLookDegreesPerSecond * 0.5f, 1e-3f);
  EXPECT_NEAR(look.move.y, 1.0f, 1e-5f);  // the left stick is still held
  // The stick overrides the keys while pushed.
  EXPECT_NEAR(feed(m, {down(Key::s)}).move.y, 1.0f, 1e-5f);
  // S is still down from the previous frame, so the move falls back to the keys, backward, as soon
  // as the stick is centred.
  EXPECT_NEAR(feed(m, {StickEvent{StickAxis::left_y, 0.0f}}).move.y, -1.0f, 1e-5f);
}

TEST(InputMapper, LosingTheWindowLetsGoOfEverything) {
  InputMapper m(left_half_is_ui);
  // Leaves three things held: a key, a finger owned by the UI and a finger that looks.
  feed(m, {down(Key::w), finger(PointerPhase::down, 0, 100, 100), finger(PointerPhase::down, 1, 900, 100)});
  m.release_all();
  // Finger 1 is still on the glass, but its look ended with release_all, so this move turns
  // nothing and is not passed to the UI either. The release owed to the UI for finger 0 comes out
  // with this frame's take.
  const FrameInput f = feed(m, {finger(PointerPhase::move, 1, 950, 100)});
  EXPECT_EQ(f.move, glm::vec2(0));
  EXPECT_EQ(f.look, glm::vec2(0));
  ASSERT_EQ(f.ui_pointers.size(), 1u);  // the held button lets go, off the screen: no click
  EXPECT_EQ(f.ui_pointers[0].phase, PointerPhase::up);
  EXPECT_FALSE(m.ui_owns(0));
}

}  // namespace
}  // namespace hb::input
