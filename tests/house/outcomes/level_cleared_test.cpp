// The mission-accomplished sequence: what sets it off (the objective flag, the armed exit in
// sight), the countdown, the banner and its typed message, the cleared panel after the delay,
// and that it plays once.
#include <string>

#include <gtest/gtest.h>

#include "house/outcomes/level_cleared.h"
#include "house/player/game_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "state/sound_controller.h"
#include "tests/house/outcomes/outcome_fixture.h"

namespace hb::test::outcomes {
namespace {

// Builds a player who bears everything the sequence needs, with a camera at eye height, the
// controller that holds the objective flag and two audio sources. The times are chosen to fit
// together: the banner comes at 2 s, and typing ten characters takes eleven steps of 0.25 s, so it
// ends at 4.75 s, just before the panel at 5 s.
class LevelClearedTest : public ::testing::Test {
 protected:
  LevelClearedTest() {
    // Installed before the camera and colliders are made; the exit tests rely on physics to find
    // the box ahead.
    install_physics(house.world);
    player.set_tag("Player");
    Object& camera = house.child(player, "MainCamera");
    camera.transform().local_position = {0, 1.6f, 0};
    camera.add_component<Camera>();
    gc = &player.add_component<Game_controller>();
    // The order of these two sources matters: Start takes the first as the typewriter sound and
    // the second as the bubble sound.
    typer = &player.add_component<AudioSource>();
    typer->clip = make_audio_clip("sounds/type", 0.05f);
    bubble = &player.add_component<AudioSource>();
    bubble->clip = make_audio_clip("sounds/bubble");
    cleared = &player.add_component<Level_cleared>();
    cleared->Call_clearafterT = 5;
    cleared->Cleared_panel = &house.child(*house.hud_canvas, "ClearedPanel", false);
    cleared->Objective_achieved = &house.child(*house.hud_canvas, "ObjectiveAchieved", false);
    cleared->Third_Person_Controller = &house.world.create_object("Character");
    cleared->Sound_controls = &house.world.create_object("Sounds").add_component<Sound_controller>();
    cleared->Timer_toBe_displayed = &house.label("ClearCountdown", {0, 300});
    cleared->Animatedtext_tobeDisplayed = &house.label("ClearMessage", {0, 350});
    cleared->panel_message = &house.label("PanelMessage", {0, 400});
    cleared->Char_array = "Well done!";  // 10 characters
    cleared->speed = 0.25f;
    Object& burst = house.child(player, "Bubbles", false);
    // With play on enable switched off, activating the object is not enough to start the burst, so
    // is_playing() shows that the sequence started it.
    burst.add_component<ParticleEffect>().play_on_enable = false;
    cleared->Bubble_particlesOnclear = burst.get_component<ParticleEffect>();
  }

  bool panel_shown() const { return OutcomeHouse::shown(cleared->Cleared_panel); }
  bool banner_shown() const { return OutcomeHouse::shown(cleared->Objective_achieved); }

  // A box tagged as the exit, its near face this far in front of the camera.
  Object& exit_ahead(float distance) {
    // The box is one unit deep and placed by its centre, hence the extra 0.5: for a distance of 3
    // the centre is at 3.5 and the near face at 3. Its height matches the camera's 1.6, so it lies
    // straight ahead.
    Object& o = house.world.create_object("Exit");
    o.set_tag("Clear_object");
    o.transform().local_position = {0, 1.6f, distance + 0.5f};
    o.add_component<BoxCollider>().size = glm::vec3(1.0f);
    return o;
  }

  // The house must stay declared before the player, whose initialiser already uses its world.
  OutcomeHouse house;
  Object& player = house.world.create_object("Player");
  Game_controller* gc = nullptr;
  AudioSource* typer = nullptr;
  AudioSource* bubble = nullptr;
  Level_cleared* cleared = nullptr;
};

TEST_F(LevelClearedTest, StartTakesItsSourcesAndController) {
  house.step();
  EXPECT_FLOAT_EQ(cleared->delay, 5.0f);
  EXPECT_FLOAT_EQ(cleared->Time_remainingUntoClear, 5.0f);
  ASSERT_EQ(cleared->audios.size(), 2u);
  EXPECT_EQ(cleared->Typewritersound_source.get(), typer);
  EXPECT_EQ(cleared->Bubble_switch_source.get(), bubble);
  EXPECT_EQ(cleared->Game_controls.get(), gc);
}

TEST_F(LevelClearedTest, ObjectiveMetPlaysTheWholeSequence) {
  house.step();
  // The flag is only noticed when the component next updates, so a step has to follow before the
  // state is checked.
  gc->MissionAccomplished = true;
  house.step();
  EXPECT_TRUE(cleared->Cleared_Call);
  EXPECT_TRUE(cleared->Calledonce);
  EXPECT_TRUE(cleared->Start_countdown);
  EXPECT_TRUE(cleared->Bubble_particlesOnclear->object().active_self());
  EXPECT_TRUE(cleared->Bubble_particlesOnclear->is_playing());
  EXPECT_EQ(one_shots(*bubble), 1);

  house.run(1.0);
  EXPECT_EQ(cleared->Timer_toBe_displayed->text, "4") << "floor of the seconds left";
  EXPECT_FALSE(banner_shown());
  house.run(1.0);
  EXPECT_TRUE(banner_shown()) << "the banner follows 2 s of real time";

  // This brings the total to five seconds after the start, the value of Call_clearafterT, when the
  // panel takes over from the banner and the world is frozen.
  house.run(3.0);
  EXPECT_TRUE(panel_shown());
  EXPECT_TRUE(cleared->Cleared_Once);
  EXPECT_FALSE(banner_shown());
  EXPECT_EQ(cleared->panel_message->text, "Well done!") << "the panel says what was done, the banner gone";
  EXPECT_FALSE(cleared->Third_Person_Controller->active_self());
  EXPECT_TRUE(cleared->Sound_controls->StopallSounds);
  EXPECT_EQ(house.world.time().time_scale, 0.0f);
  EXPECT_EQ(house.prefs.get_int("LvlCompleteAdCallDB"), 1);
  EXPECT_FALSE(cleared->Start_countdown) << "the countdown stops at half a second";
  EXPECT_EQ(house.prefs.get_int("XP"), 0) << "this win pays nothing";
  EXPECT_FALSE(house.prefs.has_key("CompletedLevel"));
}

// The banner that typed the message goes when the panel comes, so the panel says it again; the
// countdown's spent 0 goes too.
TEST_F(LevelClearedTest, TheClearedPanelSaysWhatWasDone) {
  ui::Text& message = *cleared->panel_message;
  house.step();
  gc->MissionAccomplished = true;
  house.step();
  // At three seconds the banner is up and typing, but the panel's own label must still be empty.
  // The next 2.5 s go past the panel's opening at five.
  house.run(3.0);
  EXPECT_TRUE(cleared->Timer_toBe_displayed->object().active_self()) << "still counting";
  EXPECT_EQ(message.text, "");
  house.run(2.5);
  ASSERT_TRUE(panel_shown());
  EXPECT_EQ(message.text, "Well done!");
  EXPECT_FALSE(cleared->Timer_toBe_displayed->object().active_self());
}

TEST_F(LevelClearedTest, APanelWithoutAMessageLabelStillOpens) {
  // The label is optional: without it only the message is left out, while the panel still opens
  // and the countdown label is still hidden.
  cleared->panel_message = nullptr;
  house.step();
  gc->MissionAccomplished = true;
  house.step();
  house.run(5.5);
  EXPECT_TRUE(panel_shown());
  EXPECT_FALSE(cleared->Timer_toBe_displayed->object().active_self());
}

TEST_F(LevelClearedTest, MessageOfTenCharactersIsCompleteAfterElevenSteps) {
  house.step();
  gc->MissionAccomplished = true;
  house.step();
  house.run(2.0);  // to the banner; the typing starts there
  ui::Text& message = *cleared->Animatedtext_tobeDisplayed;
  house.run(0.25);
  EXPECT_EQ(message.text, "") << "the first step shows nothing";
  // Step n shows n - 1 characters. Nine more steps make ten, which gives the nine characters of
  // "Well done"; the eleventh adds the exclamation mark and leaves the index at 11.
  house.run(0.25 * 9);
  EXPECT_EQ(message.text, "Well done");
  house.run(0.25);
  EXPECT_EQ(message.text, "Well done!");
  EXPECT_EQ(cleared->character_index, 11);
  house.run(1.0);
  EXPECT_EQ(cleared->character_index, 11) << "after the end it only waits";
}

TEST_F(LevelClearedTest, ArmedExitInSightClears) {
  exit_ahead(3.0f);
  // The exit is already within reach during these two steps, so only the missing Now flag holds
  // the sequence back.
  house.step(2);
  EXPECT_FALSE(cleared->Calledonce) << "not armed yet";

  cleared->Now = true;
  house.step();
  EXPECT_TRUE(cleared->Calledonce);
  // Cleared_Call belongs to the objective's path; an exit in sight starts the same sequence
  // without setting it.
  EXPECT_FALSE(cleared->Cleared_Call);
  house.run(5.25);
  EXPECT_TRUE(panel_shown());
}

TEST_F(LevelClearedTest, ExitBeyondFourUnitsOrUntaggedDoesNotClear) {
  // The near face is 4.5 units away, past the limit of four. Below, the box moves to a centre of
  // 2.5, so its face is at 2 and within reach, which leaves the missing tag as the only reason not
  // to clear.
  Object& far = exit_ahead(4.5f);
  cleared->Now = true;
  house.step(2);
  EXPECT_FALSE(cleared->Calledonce);

  far.transform().local_position = {0, 1.6f, 2.5f};
  far.set_tag("Untagged");
  house.step(2);
  EXPECT_FALSE(cleared->Calledonce);
}

TEST_F(LevelClearedTest, ExitThenObjectivePlaysTheSequenceOnce) {
  exit_ahead(2.0f);
  cleared->Now = true;
  house.step();
  ASSERT_TRUE(cleared->Calledonce);
  // The second trigger arrives while the sequence started by the exit is still running. It is
  // recorded in Cleared_Call but must not start another run.
  house.run(0.5);
  gc->MissionAccomplished = true;
  house.step();
  EXPECT_TRUE(cleared->Cleared_Call);
  EXPECT_EQ(one_shots(*bubble), 1) << "one burst, one bubble sound";

  house.run(2.0);
  // Counting over one second in the middle of the typing exposes a second typewriter: one adds 1 /
  // 0.25 = 4 to the index, two would add 8.
  const int typed = cleared->character_index;
  house.run(1.0);
  EXPECT_EQ(cleared->character_index - typed, 4) << "one typewriter at 0.25 s a character";
}

TEST_F(LevelClearedTest, PanelMessageStaysEmptyUntilThePanelShows) {
  house.step();
  gc->MissionAccomplished = true;
  // 4.5 s lies before both the last character at 4.75 s and the panel at 5 s.
  house.run(4.5);
  EXPECT_FALSE(panel_shown());
  EXPECT_EQ(cleared->panel_message->text, "") << "the banner is still typing it";
  // The label is taken away while the sequence is running, so it has to be checked when the panel
  // opens, not just at the start.
  cleared->panel_message = nullptr;  // a scene without the line still shows its panel
  house.run(1.0);
  EXPECT_TRUE(panel_shown());
}

TEST_F(LevelClearedTest, PlayerWithoutSourcesClearsSilently) {
  cleared->set_enabled(false);  // so that it starts once the sources are gone
  house.world.destroy(*typer);
  house.world.destroy(*bubble);
  // Lets the destruction take effect while the component is still disabled. Its Start then finds
  // no sources and leaves the list empty, and the sequence has to run without them.
  house.step();
  cleared->set_enabled(true);
  house.step();
  EXPECT_TRUE(cleared->audios.empty());
  gc->MissionAccomplished = true;
  house.run(5.5);
  EXPECT_TRUE(panel_shown());
}

}  // namespace
}  // namespace hb::test::outcomes
