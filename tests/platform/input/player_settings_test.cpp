// The window's player settings in the preference store: defaults when absent, kept across
// runs, a bad stored value brought into range without losing the others, and keys of our
// own that the game's keys cannot meet.
#include <gtest/gtest.h>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/input/player_settings.h"

namespace hb {
namespace {

// An empty store must load as exactly a default-constructed PlayerSettings, so a field whose load
// fallback differs from its initialiser fails here. The look scale of 1 on both axes means default
// sensitivity leaves look input unscaled.
TEST(PlayerSettings, DefaultsWhenNothingIsStored) {
  MemoryPrefs prefs;
  EXPECT_EQ(load_player_settings(prefs), PlayerSettings{});
  EXPECT_TRUE(load_player_settings(prefs).captions) << "captions are on for a new player";
  EXPECT_EQ(PlayerSettings{}.look_scale(), glm::vec2(1.0f));
}

TEST(PlayerSettings, SurviveARestart) {
  MemoryPrefs prefs;
  PlayerSettings s;
  s.look_sensitivity_x = 175;
  s.look_sensitivity_y = 60;
  s.look_invert = true;
  s.captions = false;  // turned off by the player, and kept off
  s.master_volume = 0;
  s.music_volume = 30;
  s.effects_volume = 70;
  s.caption_size = 150;
  s.text_size = 125;
  s.left_handed = true;
  s.floating_joystick = true;
  s.dead_zone = 35;
  s.colour_cues = true;
  // Keys and pad buttons are bound through separate overloads, so one action can hold one of each.
  s.bindings.bind(BoundAction::pause, input::Key::q);
  s.bindings.bind(BoundAction::context, input::PadButton::b);
  save_player_settings(prefs, s);
  EXPECT_EQ(prefs.get_int(kLookSensitivityXKey), 175);
  EXPECT_EQ(prefs.get_int(kLookSensitivityYKey), 60);
  // Bindings are stored as readable names, one entry per action, under "hb.key." or "hb.pad."
  // followed by the action's name.
  EXPECT_EQ(prefs.get_string("hb.key.pause"), "Q");
  EXPECT_EQ(prefs.get_string("hb.pad.context"), "B");
  EXPECT_EQ(prefs.get_int(kLookInvertKey), 1);
  // The fallback of 1 matters: if captions had not been written, this would read 1 and fail, so a
  // 0 here proves the off state was stored.
  EXPECT_EQ(prefs.get_int(kCaptionsKey, 1), 0);
  EXPECT_EQ(load_player_settings(prefs), s);
  // Saving over the same store must write false too; skipping it would leave the earlier 1 in
  // place and turn inversion back on at the next load.
  s.look_invert = false;
  save_player_settings(prefs, s);
  EXPECT_EQ(load_player_settings(prefs).look_invert, false);
}

TEST(PlayerSettings, AStoredSensitivityOutOfRangeIsBroughtIn) {
  MemoryPrefs prefs;
  // A number outside the range goes to the nearer end rather than to the default: 100000 loads as
  // the maximum and -5 as the minimum.
  prefs.set_int(kLookSensitivityXKey, 100000);
  prefs.set_int(kCaptionsKey, 1);
  const PlayerSettings s = load_player_settings(prefs);
  EXPECT_EQ(s.look_sensitivity_x, kMaxLookSensitivity);
  EXPECT_TRUE(s.captions);
  prefs.set_int(kLookSensitivityXKey, -5);
  EXPECT_EQ(load_player_settings(prefs).look_sensitivity_x, kMinLookSensitivity);
  prefs.set_string(kLookSensitivityXKey, "fast");  // the wrong kind reads as the default
  EXPECT_EQ(load_player_settings(prefs).look_sensitivity_x, kDefaultLookSensitivity);
  prefs.set_int(kMasterVolumeKey, 250);
  prefs.set_int(kDeadZoneKey, 0);
  EXPECT_EQ(load_player_settings(prefs).master_volume, 100);
  EXPECT_EQ(load_player_settings(prefs).dead_zone, kDeadZoneRange.min);
}

TEST(PlayerSettings, TheOldSingleSensitivitySeedsBothAxes) {
  MemoryPrefs prefs;
  prefs.set_int(kLookSensitivityKey, 160);  // saved by an earlier version
  EXPECT_EQ(load_player_settings(prefs).look_sensitivity_x, 160);
  EXPECT_EQ(load_player_settings(prefs).look_sensitivity_y, 160);
  // A per-axis entry wins over the shared one for its own axis only: y becomes 80 while x still
  // falls back to 160.
  prefs.set_int(kLookSensitivityYKey, 80);
  EXPECT_EQ(load_player_settings(prefs).look_sensitivity_x, 160);
  EXPECT_EQ(load_player_settings(prefs).look_sensitivity_y, 80);
}

// One damaged entry: the preference key and the text stored there. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct BadBinding {
  std::string name;
  std::string key;
  std::string stored;
};

class BadBindingTest : public ::testing::TestWithParam<BadBinding> {};

// A damaged or hand-edited binding never leaves an action without a key, nor steals one of
// the keys kept for navigation.
TEST_P(BadBindingTest, KeepsTheDefault) {
  MemoryPrefs prefs;
  prefs.set_string(GetParam().key, GetParam().stored);
  // Comparing the whole set, not just the damaged action, also catches a bad entry that displaces
  // another action's key.
  EXPECT_EQ(load_player_settings(prefs).bindings, Bindings{});
}

// Some of these texts name nothing that can be bound (Banana, Z, the empty text); the others name
// real keys or buttons that are kept for navigation (Up, Esc, Back).
INSTANTIATE_TEST_SUITE_P(Bindings, BadBindingTest,
                         ::testing::Values(BadBinding{"Unknown", "hb.key.context", "Banana"},
                                           BadBinding{"Empty", "hb.key.run", ""},
                                           BadBinding{"Reserved", "hb.key.forward", "Up"},
                                           BadBinding{"EscIsNavigation", "hb.key.pause", "Esc"},
                                           BadBinding{"PadBack", "hb.pad.pause", "Back"},
                                           BadBinding{"PadUnknown", "hb.pad.context", "Z"}),
                         [](const ::testing::TestParamInfo<BadBinding>& p) { return p.param.name; });

TEST(PlayerSettings, TwoActionsStoredOnOneKeyStillReachEveryAction) {
  MemoryPrefs prefs;
  // Context takes W, which forward holds by default, so forward is given E, the key context gave
  // up. No key ends up shared and no action ends up without one.
  prefs.set_string("hb.key.context", "W");  // forward's own key
  const Bindings b = load_player_settings(prefs).bindings;
  EXPECT_EQ(b.key(BoundAction::context), input::Key::w);
  EXPECT_EQ(b.key(BoundAction::forward), input::Key::e) << "forward takes context's old key";
  // The other way round: an earlier action stored on a later one's key, which stores nothing.
  MemoryPrefs other;
  other.set_string("hb.key.forward", "E");
  // The same exchange on the pad: context takes Start from pause, and pause receives A, context's
  // default.
  other.set_string("hb.pad.context", "Start");
  const Bindings c = load_player_settings(other).bindings;
  EXPECT_EQ(c.key(BoundAction::forward), input::Key::e);
  EXPECT_EQ(c.key(BoundAction::context), input::Key::w);
  EXPECT_EQ(c.pad_button(BoundAction::context), input::PadButton::start);
  EXPECT_EQ(c.pad_button(BoundAction::pause), input::PadButton::a);
}

TEST(Bindings, BindingATakenKeySwapsTheTwo) {
  Bindings b;
  // Run starts on Shift and context on E, so binding run to E hands Shift to context.
  ASSERT_TRUE(b.bind(BoundAction::run, input::Key::e));
  EXPECT_EQ(b.key(BoundAction::run), input::Key::e);
  EXPECT_EQ(b.key(BoundAction::context), input::Key::shift);
  // A refused key returns false and changes nothing, so run keeps E.
  EXPECT_FALSE(b.bind(BoundAction::run, input::Key::enter));
  EXPECT_EQ(b.key(BoundAction::run), input::Key::e);
  ASSERT_TRUE(b.bind(BoundAction::pause, input::PadButton::a));
  EXPECT_EQ(b.pad_button(BoundAction::pause), input::PadButton::a);
  EXPECT_EQ(b.pad_button(BoundAction::context), input::PadButton::start);
  EXPECT_FALSE(b.bind(BoundAction::forward, input::PadButton::y)) << "walking is the stick's";
  EXPECT_FALSE(b.bind(BoundAction::context, input::PadButton::dpad_up));
}

TEST(Bindings, NamesReadBackAsTheKeys) {
  // The loop counts through the enum's values, so it relies on them being contiguous from zero,
  // and a key numbered above alt is not reached. Saved bindings depend on this round trip, since a
  // name that does not read back loads as the default.
  for (int k = 0; k <= static_cast<int>(input::Key::alt); ++k) {
    const auto key = static_cast<input::Key>(k);
    if (key == input::Key::other) continue;
    EXPECT_EQ(key_named(key_name(key)), key) << key_name(key);
  }
  // Here the bound is exclusive: other has to stay numbered after the real buttons for all of them
  // to be checked.
  for (int b = 0; b < static_cast<int>(input::PadButton::other); ++b) {
    const auto button = static_cast<input::PadButton>(b);
    EXPECT_EQ(pad_button_named(pad_button_name(button)), button) << pad_button_name(button);
  }
}

TEST(PlayerSettings, SavingTouchesOnlyItsOwnKeys) {
  MemoryPrefs prefs;
  // These stand for the game's own entries in the same store. After a save they must keep their
  // values, and everything else present must carry the "hb." prefix.
  prefs.set_int("SFX", 1);
  prefs.set_int("Cash", 250);
  save_player_settings(prefs, PlayerSettings{});
  for (const PrefEntry& e : prefs.entries()) {
    if (e.key != "SFX" && e.key != "Cash") {
      EXPECT_TRUE(e.key.starts_with("hb.")) << e.key;
    }
  }
  EXPECT_EQ(prefs.get_int("SFX"), 1);
  EXPECT_EQ(prefs.get_int("Cash"), 250);
}

}  // namespace
}  // namespace hb
