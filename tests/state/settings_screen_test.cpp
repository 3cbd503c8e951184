// The settings screen's rows: numbers step within their ranges; the music and effects rows
// keep the game's "musicState" and "SFX" switches in step (down to nothing switches off and
// remembers the level, up again switches on at it); switches flip; a rebind waits for a key
// and stops waiting when the screen closes; the Value texts say what the store holds.
#include <gtest/gtest.h>

#include "platform/input/binding_capture.h"
#include "platform/ui/text.h"
#include "state/settings_screen.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

class SettingsScreenTest : public ::testing::Test {
 protected:
  SettingsScreenTest() {
    Object& root = tw.world.create_object("Settings");
    Object& rows = tw.world.create_object("Rows", &tw.world.create_object("Panel", &root));
    for (const char* name : {"Music", "Effects", "Master", "Captions", "Key_context"}) {
      Object& row = tw.world.create_object(name, &rows);
      values[name] = &tw.world.create_object("Value", &row).add_component<ui::Text>();
    }
    screen = &root.add_component<SettingsScreen>();
  }
  std::string shown(const std::string& row) {
    tw.frames(1);
    return values.at(row)->text;
  }
  int pref(std::string_view key, int fallback = -1) { return tw.prefs.get_int(key, fallback); }

  test::TestWorld tw;
  SettingsScreen* screen = nullptr;
  std::map<std::string, ui::Text*> values;
};

TEST_F(SettingsScreenTest, NumbersStepWithinTheirRange) {
  EXPECT_EQ(shown("Master"), "100%");
  screen->Raise("Master");
  EXPECT_EQ(pref(kMasterVolumeKey), 100) << "already at the top";
  for (int i = 0; i < 12; ++i) screen->Lower("Master");
  EXPECT_EQ(pref(kMasterVolumeKey), 0);
  EXPECT_EQ(shown("Master"), "0%");
  EXPECT_FALSE(tw.prefs.has_key("SFX")) << "master has no switch of its own";
}

TEST_F(SettingsScreenTest, TheMusicRowKeepsTheGamesSwitchInStep) {
  for (int i = 0; i < 3; ++i) screen->Lower("Music");
  EXPECT_EQ(pref(kMusicVolumeKey), 70);
  EXPECT_EQ(pref("musicState", 0), 0);
  for (int i = 0; i < 7; ++i) screen->Lower("Music");
  EXPECT_EQ(pref("musicState"), 1) << "down to nothing: off";
  EXPECT_EQ(pref(kMusicVolumeKey), 10) << "the level is remembered";
  EXPECT_EQ(shown("Music"), "Off");
  screen->Lower("Music");
  EXPECT_EQ(pref(kMusicVolumeKey), 10) << "lowering what is off changes nothing";
  screen->Raise("Music");
  EXPECT_EQ(pref("musicState"), 0);
  EXPECT_EQ(pref(kMusicVolumeKey), 10) << "on again at the level it had, not a step more";
  EXPECT_EQ(shown("Music"), "10%");
}

TEST_F(SettingsScreenTest, TheGamesOwnSwitchShowsOnTheRowAndToggleFlipsIt) {
  tw.prefs.set_int("SFX", 1);  // the menu's sound button
  EXPECT_EQ(shown("Effects"), "Off");
  screen->Toggle("Effects");
  EXPECT_EQ(pref("SFX"), 0);
  EXPECT_EQ(shown("Effects"), "100%");
  // A store that holds a level of nothing (set by hand, or an old save) comes back audible.
  tw.prefs.set_int(kEffectsVolumeKey, 0);
  tw.prefs.set_int("SFX", 1);
  screen->Raise("Effects");
  EXPECT_EQ(pref("SFX"), 0);
  EXPECT_EQ(pref(kEffectsVolumeKey), kVolumeRange.step);
  tw.prefs.set_int(kEffectsVolumeKey, 0);
  tw.prefs.set_int("SFX", 1);
  screen->Toggle("Effects");
  EXPECT_EQ(pref(kEffectsVolumeKey), kVolumeRange.step);
}

TEST_F(SettingsScreenTest, SwitchesFlipAndUnknownRowsDoNothing) {
  EXPECT_EQ(shown("Captions"), "On");
  screen->Toggle("Captions");
  EXPECT_EQ(pref(kCaptionsKey), 0);
  EXPECT_EQ(shown("Captions"), "Off");
  screen->Raise("Captions");  // a switch's + flips it too
  EXPECT_EQ(pref(kCaptionsKey), 1);
  const std::vector<PrefEntry> before = tw.prefs.entries();
  screen->Raise("Nonsense");
  screen->Toggle("Master");  // a number has nothing to toggle
  screen->Rebind("jump");
  EXPECT_EQ(tw.prefs.entries(), before);
}

TEST_F(SettingsScreenTest, ARebindWaitsUntilTheScreenCloses) {
  EXPECT_EQ(shown("Key_context"), "E / A");
  screen->Rebind("context");
  const BindingCapture* capture = tw.world.service<BindingCapture>();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->waiting(), BoundAction::context);
  EXPECT_EQ(shown("Key_context"), "Press a key or button");
  screen->Close();
  EXPECT_FALSE(capture->waiting().has_value()) << "no key is taken by a screen that is gone";
  EXPECT_FALSE(screen->object().active_self());
}

TEST_F(SettingsScreenTest, DefaultKeysPutEveryBindingBack) {
  PlayerSettings s;
  s.bindings.bind(BoundAction::context, input::Key::g);
  s.bindings.bind(BoundAction::run, input::PadButton::y);
  save_player_settings(tw.prefs, s);
  EXPECT_EQ(shown("Key_context"), "G / A");
  screen->ResetControls();
  EXPECT_EQ(load_player_settings(tw.prefs).bindings, Bindings{});
  EXPECT_EQ(shown("Key_context"), "E / A");
}

}  // namespace
}  // namespace hb
