// The window's player settings in the preference store: defaults when absent, kept across
// runs, a bad stored value brought into range without losing the others, and keys of our
// own that the game's keys cannot meet.
#include <gtest/gtest.h>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/input/player_settings.h"

namespace hb {
namespace {

TEST(PlayerSettings, DefaultsWhenNothingIsStored) {
  MemoryPrefs prefs;
  EXPECT_EQ(load_player_settings(prefs), PlayerSettings{});
  EXPECT_TRUE(load_player_settings(prefs).captions) << "captions are on for a new player";
  EXPECT_FLOAT_EQ(PlayerSettings{}.look_scale(), 1.0f);
}

TEST(PlayerSettings, SurviveARestart) {
  MemoryPrefs prefs;
  PlayerSettings s;
  s.look_sensitivity = 175;
  s.look_invert = true;
  s.captions = false;  // turned off by the player, and kept off
  save_player_settings(prefs, s);
  EXPECT_EQ(prefs.get_int(kLookSensitivityKey), 175);
  EXPECT_EQ(prefs.get_int(kLookInvertKey), 1);
  EXPECT_EQ(prefs.get_int(kCaptionsKey, 1), 0);
  EXPECT_EQ(load_player_settings(prefs), s);
  s.look_invert = false;
  save_player_settings(prefs, s);
  EXPECT_EQ(load_player_settings(prefs).look_invert, false);
}

TEST(PlayerSettings, AStoredSensitivityOutOfRangeIsBroughtIn) {
  MemoryPrefs prefs;
  prefs.set_int(kLookSensitivityKey, 100000);
  prefs.set_int(kCaptionsKey, 1);
  const PlayerSettings s = load_player_settings(prefs);
  EXPECT_EQ(s.look_sensitivity, kMaxLookSensitivity);
  EXPECT_TRUE(s.captions);
  prefs.set_int(kLookSensitivityKey, -5);
  EXPECT_EQ(load_player_settings(prefs).look_sensitivity, kMinLookSensitivity);
  prefs.set_string(kLookSensitivityKey, "fast");  // the wrong kind reads as the default
  EXPECT_EQ(load_player_settings(prefs).look_sensitivity, kDefaultLookSensitivity);
}

TEST(PlayerSettings, SavingTouchesOnlyItsOwnKeys) {
  MemoryPrefs prefs;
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
