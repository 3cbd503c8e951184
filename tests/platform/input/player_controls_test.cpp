// The player's controls between the store and the world: a binding asked for by a settings
// screen takes the next press and is stored; Esc keeps the old one; a request withdrawn
// before the press leaves the press alone; the settings are read again at every frame.
#include <gtest/gtest.h>

#include "platform/input/binding_capture.h"
#include "platform/input/player_controls.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

using input::Key;
using input::KeyEvent;

class PlayerControlsTest : public ::testing::Test {
 protected:
  void press(Key k) {
    controls.handle(KeyEvent{k, true, false});
    controls.step(1.0f / 60.0f);
    controls.handle(KeyEvent{k, false, false});
    controls.step(1.0f / 60.0f);
  }
  Bindings stored() { return load_player_settings(tw.prefs).bindings; }

  test::TestWorld tw;
  ui::UiSystem& ui = ui::install_ui(tw.world);
  PlayerControls controls{tw.world};
  BindingCapture& capture = *tw.world.service<BindingCapture>();
};

TEST_F(PlayerControlsTest, ARequestedBindingTakesTheNextPress) {
  capture.request(BoundAction::pause);
  press(Key::q);
  EXPECT_EQ(stored().key(BoundAction::pause), Key::q);
  EXPECT_FALSE(capture.waiting().has_value());
  EXPECT_EQ(controls.settings().bindings.key(BoundAction::pause), Key::q) << "applied at once";
  press(Key::r);  // the wait is over: the next key is just a key
  EXPECT_EQ(stored().key(BoundAction::pause), Key::q);
}

TEST_F(PlayerControlsTest, EscKeepsTheOldBinding) {
  capture.request(BoundAction::context);
  press(Key::escape);
  EXPECT_FALSE(capture.waiting().has_value());
  EXPECT_EQ(stored(), Bindings{});
}

TEST_F(PlayerControlsTest, AWithdrawnRequestTakesNothing) {
  capture.request(BoundAction::run);
  controls.step(1.0f / 60.0f);  // the controls start waiting
  capture.cancel();             // the screen closed
  press(Key::g);
  EXPECT_EQ(stored(), Bindings{});
  EXPECT_EQ(tw.prefs.get_string("hb.key.run", "none"), "none") << "nothing was written";
}

TEST_F(PlayerControlsTest, SettingsWrittenToTheStoreApplyAtTheNextFrame) {
  tw.prefs.set_int(kLookSensitivityXKey, 250);
  tw.prefs.set_string("hb.key.forward", "I");
  controls.step(1.0f / 60.0f);
  EXPECT_EQ(controls.settings().look_sensitivity_x, 250);
  EXPECT_EQ(controls.settings().bindings.key(BoundAction::forward), Key::i);
}

}  // namespace
}  // namespace hb
