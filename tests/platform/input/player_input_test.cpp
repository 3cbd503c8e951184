// Applying a frame of input to the world: keys hold the on-screen joystick as a thumb would
// (and leave a thumb's hold alone), the look turns the player's body and tilts its camera
// within limits, a scene without a player gets a free camera, fingers reach the UI, and the
// action keys press the topmost marked button that a finger could press.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/key_shortcut.h"
#include "platform/input/player_input.h"
#include "platform/packages/joystick.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

using input::Action;
using input::FrameInput;

class Counter : public Component {
 public:
  int clicks = 0;
  void Click() { ++clicks; }
};

class PlayerInputTest : public ::testing::Test {
 protected:
  PlayerInputTest() {
    if (!Registry::instance().find("PlayerInputCounter")) {
      Registry::instance().add<Counter>("PlayerInputCounter").op("Click", &Counter::Click);
    }
    canvas.add_component<ui::Canvas>();
  }

  // A button at min..max (reference units on a 1920x1080 screen) with a counter behind it.
  Counter& button(const std::string& name, glm::vec2 min, glm::vec2 max, std::optional<ShortcutAction> action) {
    Object& o = t.world.create_object(name, &canvas);
    auto& rect = o.add_component<ui::UiRect>();
    rect.anchor_min = rect.anchor_max = {0, 0};
    rect.offset_min = min;
    rect.offset_max = max;
    o.add_component<ui::Image>();
    Counter& counter = o.add_component<Counter>();
    auto& b = o.add_component<ui::Button>();
    b.on_click.push_back(BoundCall{&counter, Registry::instance().find("PlayerInputCounter")->op("Click"), {}});
    if (action) o.add_component<KeyShortcut>().action = *action;
    return counter;
  }

  Object& player_with_head() {
    Object& player = t.world.create_object("Player");
    player.set_tag("Player");
    Object& head = t.world.create_object("MainCamera", &player);
    head.add_component<Camera>();
    return player;
  }

  std::vector<Action> apply(FrameInput in, float dt = 1.0f / 60.0f) { return input.apply(t.world, in, dt); }

  test::TestWorld t;
  ui::UiSystem& ui = ui::install_ui(t.world);
  Object& canvas = t.world.create_object("HUD");
  PlayerInput input;
};

TEST_F(PlayerInputTest, KeysHoldTheJoystickAndLetGo) {
  Joystick& stick = t.world.create_object("Joystick").add_component<Joystick>();
  apply({.move = {0, 1}});
  EXPECT_TRUE(stick.held());
  EXPECT_EQ(stick.input(), glm::vec2(0, 1));
  apply({.move = {1, 0}});
  EXPECT_EQ(stick.input(), glm::vec2(1, 0));
  apply({});
  EXPECT_FALSE(stick.held());
}

TEST_F(PlayerInputTest, KeysLeaveAThumbsHoldAlone) {
  Joystick& stick = t.world.create_object("Joystick").add_component<Joystick>();
  stick.hold({-1, 0});  // a finger on the stick
  apply({.move = {0, 1}});
  EXPECT_EQ(stick.input(), glm::vec2(-1, 0));
  apply({});
  EXPECT_TRUE(stick.held());  // the keys never held it, so they do not release it
}

TEST_F(PlayerInputTest, LookTurnsTheBodyAndTiltsTheHeadWithinLimits) {
  Object& player = player_with_head();
  Object& head = *player.find_child("MainCamera");
  apply({.look = {90, 0}});
  EXPECT_NEAR(player.transform().forward().x, 1.0f, 1e-5f);  // turned right
  apply({.look = {0, 30}});
  EXPECT_NEAR(head.transform().forward().y, std::sin(glm::radians(30.0f)), 1e-4f);  // looks up
  EXPECT_NEAR(player.transform().forward().y, 0.0f, 1e-5f);  // the body stays level
  apply({.look = {0, 500}});
  EXPECT_NEAR(head.transform().forward().y, std::sin(glm::radians(kMaxPitchDegrees)), 1e-4f);
  apply({.look = {0, -1000}});
  EXPECT_NEAR(head.transform().forward().y, -std::sin(glm::radians(kMaxPitchDegrees)), 1e-4f);
}

TEST_F(PlayerInputTest, WithoutPlayerOrJoystickTheViewCameraFlies) {
  Camera& cam = t.world.create_object("MainCamera").add_component<Camera>();
  apply({.move = {0, 1}}, 0.5f);
  EXPECT_NEAR(cam.transform().position().z, kFreeCameraSpeed * 0.5f, 1e-4f);
  apply({.look = {-90, 0}});
  EXPECT_NEAR(cam.transform().forward().x, -1.0f, 1e-4f);
  apply({.move = {0, 1}}, 1.0f);
  EXPECT_NEAR(cam.transform().position().x, -kFreeCameraSpeed, 1e-3f);
}

TEST_F(PlayerInputTest, FingersReachTheUi) {
  Counter& play = button("Play", {100, 100}, {300, 200}, std::nullopt);
  FrameInput tap;
  tap.ui_pointers = {{input::PointerPhase::down, 3, {200, 150}}, {input::PointerPhase::up, 3, {200, 150}}};
  apply(tap);
  EXPECT_EQ(play.clicks, 1);
}

TEST_F(PlayerInputTest, ActionKeysPressTheTopmostMarkedButtonAFingerCouldReach) {
  Counter& pick = button("Pick", {100, 100}, {300, 300}, ShortcutAction::context);
  Counter& open = button("OpenDoor", {400, 100}, {600, 300}, ShortcutAction::context);
  Counter& pause = button("Pause", {1700, 50}, {1850, 150}, ShortcutAction::pause);
  Counter& unmarked = button("Shop", {100, 500}, {300, 600}, std::nullopt);

  EXPECT_TRUE(apply({.actions = {Action::context}}).empty());
  EXPECT_EQ(open.clicks, 1);  // the later sibling lies on top
  open.object().set_active(false);  // the probe hides the door button
  apply({.actions = {Action::context, Action::pause}});
  EXPECT_EQ(pick.clicks, 1);
  EXPECT_EQ(pause.clicks, 1);
  pick.get_component<ui::Button>()->interactable = false;
  EXPECT_EQ(shortcut_target(t.world, ShortcutAction::context), nullptr);
  pick.get_component<ui::Button>()->interactable = true;
  pick.object().get_component<ui::UiRect>()->offset_min = {-400, 100};  // slid off the screen
  pick.object().get_component<ui::UiRect>()->offset_max = {-200, 300};
  EXPECT_FALSE(press_shortcut(t.world, ShortcutAction::context));
  EXPECT_FALSE(press_shortcut(t.world, ShortcutAction::run));
  EXPECT_EQ(unmarked.clicks, 0);
}

TEST_F(PlayerInputTest, WindowActionsAreHandedBack) {
  const std::vector<Action> left =
      apply({.actions = {Action::toggle_debug, Action::context, Action::toggle_fullscreen}});
  EXPECT_EQ(left, (std::vector<Action>{Action::toggle_debug, Action::toggle_fullscreen}));
}

}  // namespace
}  // namespace hb
