// The house HUD: what the scene start sets up, pause and resume (time scale, start flag,
// panels, sounds and music, the overlay, adverts), restart's click rule, leaving for the menu,
// level-next's progress rule, the interstitial's real-time cover, the price label and the
// objective and instruction panels.
#include <optional>

#include <gtest/gtest.h>

#include "house/outcomes/mission_objective.h"
#include "house/outcomes/time_manager.h"
#include "house/player/game_controller.h"
#include "house/player/weapon_changer.h"
#include "state/keys.h"
#include "tests/house/player/hud_fixture.h"

namespace hb::test::hud {
namespace {

// No button is pressed here, so each check reads what the scene start alone left behind. The other
// tests lean on this state, the first resume press above all, because it finds the overlay still
// off.
TEST_F(HudTest, SceneStartShowsTheGameplayPanelAndSwitchesTheOverlayOff) {
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_EQ(hud->PanelNumber, 0);
  EXPECT_TRUE(gameplay_panel->active_self());
  EXPECT_FALSE(pause_panel->active_self());
  EXPECT_EQ(hud->hud_Canvas.get(), canvas);
  EXPECT_FALSE(canvas->active_self()) << "the overlay stays off until the player is in the house";
  EXPECT_EQ(hud->rec_Box.get(), rect_box) << "an empty rec_Box is found by the name RectBox";
}

TEST_F(HudTest, PauseHoldsTheGameAndResumeGivesItBack) {
  // The run sound is started by hand so that the pause has something to stop; without it the later
  // check for silence could pass with nothing having played.
  run_source->play();
  // Value 1 is the resume button, and it also begins play from a fresh scene start. The two
  // asserts make sure that the start flag and the overlay are on, so finding them off after the
  // pause proves a change.
  hud->gameplay_buttons(1);
  ASSERT_TRUE(GameManager::gameStart);
  ASSERT_TRUE(canvas->active_self());

  hud->gameplay_buttons(3);
  EXPECT_EQ(world.time().time_scale, 0.0f);
  EXPECT_FALSE(GameManager::gameStart);
  EXPECT_EQ(hud->PanelNumber, 1);
  EXPECT_TRUE(pause_panel->active_self());
  EXPECT_FALSE(gameplay_panel->active_self());
  EXPECT_FALSE(player->active_self()) << "the character is switched off while paused";
  EXPECT_FALSE(canvas->active_self());
  EXPECT_TRUE(sound_controller->StopallSounds);
  EXPECT_FALSE(run_source->is_playing());
  EXPECT_FALSE(walk_source->is_playing());

  // A pause that holds only at the moment of the press is not enough. These frames run every
  // component's update, and one that wrote the time scale would show up here.
  tw.frames(4, kDt);
  EXPECT_EQ(world.time().time_scale, 0.0f) << "nothing lets the pause slip";

  hud->gameplay_buttons(1);
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_TRUE(GameManager::gameStart);
  EXPECT_EQ(hud->PanelNumber, 0);
  EXPECT_TRUE(gameplay_panel->active_self());
  EXPECT_FALSE(pause_panel->active_self());
  EXPECT_TRUE(player->active_self());
  EXPECT_TRUE(canvas->active_self());
  EXPECT_FALSE(sound_controller->StopallSounds);
  EXPECT_TRUE(joystick->activated());
  EXPECT_FALSE(rect_box->active_self()) << "resume hides the rectangle advert";
}

// The weapon chooser and the timer's warning are the player controller's and the level
// timer's, both found by type.
TEST_F(HudTest, PauseClosesTheWeaponChooserAndMutesTheTimersWarning) {
  Object& chooser = world.create_object("WeaponChooser");
  chooser.add_component<weaponChanger>();
  player->add_component<Game_controller>();
  Object& timer_object = world.create_object("LevelTimer");
  auto& timer = timer_object.add_component<TimeManager>();
  Object& warning = world.create_object("Warning");
  AudioSource& warning_sound = warning.add_component<AudioSource>();
  timer.warning_source = &warning;
  tw.frames(1, kDt);  // the player controller takes and hides the chooser
  ASSERT_FALSE(chooser.active_self());

  hud->gameplay_buttons(1);
  // This has to come after the resume press above: that press leaves the chooser closed, so
  // opening it earlier would give the pause nothing to close.
  chooser.set_active(true);  // the player opened it
  hud->gameplay_buttons(3);
  EXPECT_FALSE(chooser.active_self());
  EXPECT_TRUE(warning_sound.mute);
  hud->gameplay_buttons(1);
  EXPECT_FALSE(warning_sound.mute);
  EXPECT_FALSE(chooser.active_self()) << "resume leaves the chooser closed";
}

// The music follows the setting at the moment of each press: pause and resume touch its mute
// only while music is on, so music switched off stays exactly as the scene left it.
TEST_F(HudTest, PauseAndResumeMuteTheMusicOnlyWhenMusicIsOn) {
  // The stored setting is inverted: 0 or a missing key means music on, 1 means off. With 0 the
  // mute goes false, true, false over the two presses. With 1 it keeps its earlier value, so the
  // last row stays true throughout and shows that resume does not unmute music it never muted.
  struct Case {
    std::optional<int> music_state;
    bool muted_before;
    bool muted_paused;
    bool muted_resumed;
  };
  const Case cases[] = {
      {std::nullopt, false, true, false},
      {0, false, true, false},
      {1, false, false, false},
      {1, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music_state ? *c.music_state : -1);
    // Preferences outlast a row, so the key is deleted first; otherwise the row for a missing key
    // could read a value stored earlier.
    tw.prefs.delete_key(keys::kMusicState);
    if (c.music_state) tw.prefs.set_int(keys::kMusicState, *c.music_state);
    music->set_mute(c.muted_before);
    hud->gameplay_buttons(3);
    EXPECT_EQ(music->mute, c.muted_paused);
    hud->gameplay_buttons(1);
    EXPECT_EQ(music->mute, c.muted_resumed);
  }
}

TEST_F(HudTest, PauseClicksOnlyWithSoundOn) {
  // For effects too, 0 is on and 1 is off, hence the single click expected at 0.
  for (int sfx : {0, 1}) {
    SCOPED_TRACE(sfx);
    tw.prefs.set_int(keys::kSFX, sfx);
    // Stopping the source clears the one-shots counted so far, among them any click from the
    // resume press that ended the previous round.
    click->stop();
    hud->gameplay_buttons(3);
    EXPECT_EQ(one_shots(*click), sfx == 0 ? 1 : 0);
    hud->gameplay_buttons(1);
  }
}

TEST_F(HudTest, UnknownButtonValuesDoNothing) {
  // Buttons 1 to 5 are the handled ones, so 0 and 6 test both edges of the range, and -1 and 42
  // lie further out.
  for (int value : {0, 6, -1, 42}) {
    hud->gameplay_buttons(value);
    EXPECT_EQ(world.time().time_scale, 1.0f);
    EXPECT_EQ(hud->PanelNumber, 0);
    EXPECT_FALSE(scenes->last_problems().size());
  }
  // A scene load takes effect in a later frame, not inside the press, so a wrongly requested one
  // would only become visible after this frame.
  tw.frames(1, kDt);
  EXPECT_NE(world.find_object("HUD"), nullptr) << "no scene load was asked for";
}

// The interstitial runs on real time, so it plays out while the pause holds game time at 0:
// the cover shows at once, the advert comes a second later, the cover goes a second after.
TEST_F(HudTest, PauseCoversTheInterstitialOnRealTime) {
  play_then_pause();
  ASSERT_EQ(world.time().time_scale, 0.0f);
  const double paused_at = world.time().game_time;
  EXPECT_TRUE(rect_box->active_self());
  EXPECT_EQ(ads_controller->rect_shown, 1);
  EXPECT_TRUE(loading_ads->active_self());
  EXPECT_EQ(ads_controller->interstitials, 0);

  // The steps bracket the one-second mark: 0.875 is still short of it, and 0.25 more makes 1.125.
  // Another 1.0 brings the total to 2.125, just past the two seconds at which the cover goes.
  tw.seconds(0.875, kDt);
  EXPECT_EQ(ads_controller->interstitials, 0) << "not before a full second";
  tw.seconds(0.25, kDt);
  EXPECT_EQ(ads_controller->interstitials, 1);
  EXPECT_TRUE(loading_ads->active_self());
  tw.seconds(1.0, kDt);
  EXPECT_FALSE(loading_ads->active_self());
  EXPECT_EQ(ads_controller->interstitials, 1);
  EXPECT_EQ(world.time().game_time, paused_at) << "game time stood still throughout";
}

TEST_F(HudTest, ResultScreenAdvertSequenceMatchesThePauseOne) {
  world.set_time_scale(0);  // a result screen holds the game
  hud->showAds();
  EXPECT_TRUE(loading_ads->active_self());
  tw.seconds(1.125, kDt);
  EXPECT_EQ(ads_controller->interstitials, 1);
  tw.seconds(1.0, kDt);
  EXPECT_FALSE(loading_ads->active_self());
}

TEST_F(HudTest, NoNetworkOrNoAdvertsMeansNoBannerAndNoInterstitial) {
  struct Case {
    bool network;
    bool ads_ready;
  };
  // These are the three combinations in which at least one condition fails; the pause test above
  // covers both holding.
  for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << c.network << c.ads_ready);
    device->set_network_reachable(c.network);
    ads_controller->ready = c.ads_ready;
    play_then_pause();
    EXPECT_EQ(world.time().time_scale, 0.0f) << "play still pauses";
    EXPECT_FALSE(rect_box->active_self());
    EXPECT_FALSE(loading_ads->active_self());
    // The full sequence lasts two seconds, so 2.5 leaves room for an advert that was merely late.
    // The counters are not reset between rows because they must stay at 0 through all of them.
    tw.seconds(2.5, kDt);
    EXPECT_EQ(ads_controller->interstitials, 0);
    EXPECT_EQ(ads_controller->rect_shown, 0);
    hud->ShowRecBanner();
    EXPECT_FALSE(rect_box->active_self());
  }
}

TEST_F(HudTest, HidingTheRectangleAdvertAlwaysAsksTheController) {
  // Showing the banner depends on the network, hiding it does not: a banner shown before the
  // connection dropped must still be removable.
  device->set_network_reachable(false);
  hud->HideRecBanner();
  EXPECT_EQ(ads_controller->rect_hidden, 1);
  EXPECT_FALSE(rect_box->active_self());
}

// Restart from the pause panel: the press was already heard; from a result screen it clicks.
TEST_F(HudTest, RestartClicksOnlyFromAResultScreenAndReloadsTheHouse) {
  struct Case {
    bool from_pause;
    int clicks;
  };
  for (const Case c : {Case{true, 0}, Case{false, 1}}) {
    SCOPED_TRACE(c.from_pause);
    if (c.from_pause) {
      hud->gameplay_buttons(3);
      // The pause press has clicked already; clearing it leaves only what restart itself adds.
      click->stop();
    }
    hud->gameplay_buttons(2);
    EXPECT_EQ(one_shots(*click), c.clicks);
    EXPECT_EQ(world.time().time_scale, 1.0f);
    EXPECT_FALSE(rect_box->active_self());
    // The active scene index is the house before and after, so it cannot prove a reload. The
    // reference can: it turns false once the old HUD object is destroyed.
    Ref<Object> old_hud = &hud->object();
    tw.frames(1, kDt);
    EXPECT_FALSE(old_hud) << "the house was loaded again";
    EXPECT_EQ(scenes->active_index(), kHouse);
    EXPECT_NE(world.find_object("HouseRoot"), nullptr);
    reenter_house();
  }
}

TEST_F(HudTest, LevelNextRaisesLevelNumberOnlyFromTheHouseAfterIt) {
  struct Case {
    std::optional<int> stored;
    int expected;
  };
  // House 3: only a stored 2 (house 3 is the next one to open) moves on.
  const Case cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 3}, {3, 3}, {7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? *c.stored : -1);
    tw.prefs.delete_key(keys::kLevelNumber);
    if (c.stored) tw.prefs.set_int(keys::kLevelNumber, *c.stored);
    // The flag is static and survives scene loads, so it is cleared for each row; otherwise the
    // first row would satisfy the check for all the others.
    MenuControllerStatics::Calledfrom_LevelsNext = false;
    hud->gameplay_buttons(5);
    EXPECT_EQ(tw.prefs.get_int(keys::kLevelNumber), c.expected);
    EXPECT_TRUE(MenuControllerStatics::Calledfrom_LevelsNext);
    EXPECT_EQ(one_shots(*click), 1);
    click->stop();
    frames_until_scene(0);
    ASSERT_EQ(scenes->active_index(), 0) << "level-next opens the menu";
    reenter_house();
  }
}

TEST_F(HudTest, LevelNextFromAPausedHouseRunsTimeAgain) {
  hud->gameplay_buttons(3);
  hud->gameplay_buttons(5);
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_FALSE(rect_box->active_self());
}

TEST_F(HudTest, MenuWaitsBehindTheLoadingCoverOnRealTime) {
  hud->gameplay_buttons(3);
  hud->gameplay_buttons(4);
  EXPECT_TRUE(splashScriptStatics::fromHome);
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_TRUE(loading_panel->active_self());
  // The menu press has just set the scale to 1, so it is forced to 0 only afterwards. A wait on
  // game time would then never finish.
  world.set_time_scale(0);  // the wait must not depend on game time
  tw.seconds(2.375, kDt);
  EXPECT_EQ(scenes->active_index(), kHouse) << "not before 2.5 seconds";
  // The total is now 3.125 seconds, comfortably past the 2.5-second wait.
  tw.seconds(0.75, kDt);
  EXPECT_EQ(scenes->active_index(), 0);
  EXPECT_NE(world.find_object("MenuRoot"), nullptr);
}

TEST_F(HudTest, HomeAndNextLeaveForTheMenu) {
  hud->Next_Btn_Clicked();
  EXPECT_TRUE(MenuControllerStatics::isNext);
  EXPECT_TRUE(loading_panel->active_self());
  frames_until_scene(0);
  EXPECT_EQ(scenes->active_name(), "MainMenu");

  reenter_house();
  world.set_time_scale(0);
  hud->Home_Btn_Clicked();
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_TRUE(splashScriptStatics::fromHome);
  tw.seconds(3.125, kDt);
  EXPECT_EQ(scenes->active_index(), 0);
}

TEST_F(HudTest, PriceLabelShowsThePriceAndTheName) {
  hud->Show_Price(250, "Golden Watch");
  EXPECT_TRUE(price->object().active_self());
  EXPECT_EQ(price->text, "250\n \n Golden Watch");
  hud->Hide_Price();
  EXPECT_FALSE(price->object().active_self());
  // Neither a negative price nor an empty name is special: the layout stays the same and ends in
  // the space that precedes the name.
  hud->Show_Price(-5, "");
  EXPECT_EQ(price->text, "-5\n \n ");
}

TEST_F(HudTest, ClosingTheFirstObjectiveStartsPlay) {
  auto& panel = objective->add_component<Mission_objective>();
  panel.Char_array = "Take the jewels";
  hud->M_objectiveScript = &panel;
  // The joystick is switched off first so that closing the panel has to switch it on.
  joystick->set_activated(false);

  hud->OnClickCloseBUtton();
  EXPECT_FALSE(objective->active_self());
  EXPECT_TRUE(joystick->activated());
  EXPECT_TRUE(GameManager::gameStart);
  EXPECT_TRUE(playing_hud->active_self());
  // The message "Take the jewels" has 15 characters, so index 15 is its end.
  EXPECT_EQ(panel.character_index, 15) << "the message was skipped to its end";
  EXPECT_EQ(one_shots(*hud_click), 1);
  EXPECT_EQ(one_shots(*click), 1);
}

TEST_F(HudTest, ClosingTheFirstObjectiveWithSoundOffIsSilent) {
  tw.prefs.set_int(keys::kSFX, 1);
  hud->OnClickCloseBUtton();
  EXPECT_TRUE(GameManager::gameStart);
  EXPECT_EQ(one_shots(*hud_click), 0);
  EXPECT_EQ(one_shots(*click), 0);
}

TEST_F(HudTest, TheSecondObjectiveHoldsPlayAndTheInstructionsDoNot) {
  hud->OnClickCloseBUtton();
  hud->OnClickObjectiveBUtton();
  // Both panels take the joystick away, but only the objective clears the start flag; the
  // instructions further down leave it set, so the level goes on behind them.
  EXPECT_FALSE(GameManager::gameStart) << "the level timer stops while the objective shows";
  EXPECT_TRUE(objective_again->active_self());
  EXPECT_FALSE(joystick->activated());
  hud->OnClickCloseDubaraButton();
  EXPECT_TRUE(GameManager::gameStart);
  EXPECT_FALSE(objective_again->active_self());
  EXPECT_TRUE(joystick->activated());

  hud->OnClickInstrButton();
  EXPECT_TRUE(instructions->active_self());
  EXPECT_FALSE(joystick->activated());
  EXPECT_TRUE(GameManager::gameStart);
  hud->OnClickCloseInstrButton();
  EXPECT_FALSE(instructions->active_self());
  EXPECT_TRUE(joystick->activated());
  EXPECT_TRUE(GameManager::gameStart);
}

TEST_F(HudTest, GameplayMusicStartsOnlyWithMusicOn) {
  for (int state : {1, 0}) {
    SCOPED_TRACE(state);
    tw.prefs.set_int(keys::kMusicState, state);
    music->set_enabled(false);
    // With this set, enabling the source also starts it, which is why the enabled and playing
    // checks expect the same value.
    music->play_on_enable = true;
    hud->PlayGameplayMusic(&music->object());
    EXPECT_EQ(music->enabled(), state == 0);
    EXPECT_EQ(music->is_playing(), state == 0);
  }
  // The loop ends with state 0, so this call comes with music on, where a source would otherwise
  // be enabled.
  hud->PlayGameplayMusic(nullptr);  // an empty binding is ignored
}

}  // namespace
}  // namespace hb::test::hud
