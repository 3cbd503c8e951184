// The city controller: the level it starts and where it puts the player, the crime buttons its
// detector offers, the hand-over from the cinematic to play, pause and resume, walk and run,
// and leaving the scene; with the level timer's city steps (luck chance, extra time, fail).
#include <gtest/gtest.h>

#include "tests/city/city_fixture.h"

namespace hb::test::city {
namespace {

// Level indices are zero-based in the statics and in the levels list but one-based wherever the
// player reads them, so index 3 has to appear as "4" in the LevelNo texts. The checks come after
// one step because they look at what the controller sets up when it starts.
TEST(CityStart, SwitchesOnTheChosenLevelAndHidesThePlayerAtItsPose) {
  CityScene scene(3);
  scene.step();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(CityScene::shown(scene.city->levels[i]), i == 3) << "level " << i;
  EXPECT_FALSE(scene.player->active_self()) << "the player is hidden while the cinematic runs";
  EXPECT_NEAR(scene.player->transform().position().x, 30.0f, 1e-4f);
  EXPECT_NEAR(scene.player->transform().forward().z, 1.0f, 1e-4f) << "turned to the level's target";
  EXPECT_EQ(CommonInfo::LOADED_LEVEL, 3);
  EXPECT_EQ(CommonInfo::MODE_NAME, "Street Crimes");
  EXPECT_EQ(scene.city->LevelNo[7]->text, "4");
  EXPECT_FALSE(scene.timer->enabled()) << "the countdown waits for play";
  EXPECT_TRUE(CityScene::shown(scene.city->skip_StartCinematic));
  EXPECT_FALSE(scene.city->gameplayMusic->enabled());
  EXPECT_EQ(CityModeLink::cityModeGameController_Instance.get(), scene.city);
}

TEST(CityStart, LevelIndexZeroIsReportedAsOne) {
  CityScene scene(0);
  scene.step();
  EXPECT_EQ(scene.city->LevelNo[0]->text, "1");
  EXPECT_EQ(scene.analytics.events, std::vector<std::string>{"City Mode Level Start  1"});
}

// The flags go by zero-based index, so isLevel5 belongs to index 4 and snatchBriefcase9 to index
// 8. Index 9 sets isLevel5_10 and must leave isLevel5 false. Indices 0 and 5 stand for the levels
// that set none of the four.
TEST(CityStart, SetsExactlyTheVariantFlagOfItsLevel) {
  struct Case {
    int level;
    bool briefcase, briefcase9, bike5, bike10;
  };
  const Case cases[] = {{0, false, false, false, false}, {2, true, false, false, false}, {4, false, false, true, false},
                        {8, false, true, false, false},  {9, false, false, false, true}, {5, false, false, false, false}};
  for (const Case& c : cases) {
    CityScene scene(c.level);
    scene.step();
    EXPECT_EQ(scene.city->snatchBriefcase, c.briefcase) << "level " << c.level;
    EXPECT_EQ(scene.city->snatchBriefcase9, c.briefcase9) << "level " << c.level;
    EXPECT_EQ(scene.city->isLevel5, c.bike5) << "level " << c.level;
    EXPECT_EQ(scene.city->isLevel5_10, c.bike10) << "level " << c.level;
  }
}

TEST(CityStart, TheInstanceIsUnsetOnceTheCitySceneIsGone) {
  {
    // The inner block destroys the scene before the last check, so that check sees what the static
    // link holds once its controller is gone. Without the block the scene would live to the end of
    // the test.
    CityScene scene;
    EXPECT_TRUE(CityModeLink::city_mode());
  }
  EXPECT_FALSE(CityModeLink::city_mode()) << "a house after the city must not count as a city level";
}

// ---------------------------------------------------------------- the detector

struct DetectorCase {
  const char* tag;
  bool locked;
  bool window_broken;
  bool failed;
  // The buttons expected after the steps. At most one is true in any row, so each row also checks
  // that the other buttons stay hidden.
  bool pick_lock, snatch, window, docs;
};

TEST(CityDetector, OffersTheButtonOfWhatThePlayerLooksAt) {
  // The fields run tag, locked, window_broken, failed, then the four expected buttons. The
  // "Untagged" row is locked and has the window broken, yet expects nothing: the tag has to match
  // before either state counts.
  const DetectorCase cases[] = {
      {"item", true, false, false, true, false, false, false},
      {"item", false, false, false, false, false, false, false},  // an open lock offers nothing
      {"item", true, false, true, false, false, false, false},    // failed: no lock button
      {"Women", false, false, false, false, true, false, false},
      {"Women", false, false, true, false, false, false, false},
      {"window", false, false, false, false, false, true, false},
      {"window", false, false, true, false, false, false, false},
      {"doc", false, false, false, false, false, false, false},  // the window is not broken yet
      {"doc", false, true, false, false, false, false, true},
      {"doc", false, true, true, false, false, false, false},
      {"Untagged", true, true, false, false, false, false, false},
  };
  for (const DetectorCase& c : cases) {
    CityScene scene;
    scene.begin_play();
    scene.look_at_box(c.tag, c.locked);
    scene.city->is_Window_Break = c.window_broken;
    // is_failed is a static shared by all scenes, so every row writes it, false as well as true.
    // Were it set only for the failed rows, a true left by one row could hide the buttons in the
    // next.
    TimeManager::is_failed = c.failed;
    scene.step(2);
    const std::string what = std::string(c.tag) + (c.failed ? " after failing" : "");
    EXPECT_EQ(CityScene::shown(scene.city->pickLock), c.pick_lock) << what;
    EXPECT_EQ(CityScene::shown(scene.city->snatch), c.snatch) << what;
    EXPECT_EQ(CityScene::shown(scene.city->windowBreak), c.window) << what;
    EXPECT_EQ(CityScene::shown(scene.city->pickDocs), c.docs) << what;
  }
}

// Picking changes the detector's rule. Normally a "Women" box would bring up the snatch button,
// but once PickLockFunc has run, another object in reach no longer takes the lock button away.
// Only an empty ray does, which is why the box is switched off at the end instead of being
// retagged.
TEST(CityDetector, WhilePickingTheLockButtonStaysUntilTheRayMeetsNothing) {
  CityScene scene;
  scene.begin_play();
  scene.look_at_box("item", true);
  scene.step(2);
  scene.city->PickLockFunc();
  scene.look_at_box("Women");  // turned to something else while picking
  scene.step(2);
  EXPECT_TRUE(CityScene::shown(scene.city->pickLock)) << "another object in reach leaves the button as it was";
  scene.box->set_active(false);  // nothing within 2 units
  scene.step(2);
  EXPECT_FALSE(CityScene::shown(scene.city->pickLock));
}

TEST(CityDetector, ReachesOnlyTwoUnits) {
  CityScene scene;
  scene.begin_play();
  scene.look_at_box("Women");
  // Reach is measured to the box's near face, not its centre. The face lies 0.5 in front of the
  // centre, so 2.8 puts it at 2.3, out of reach, while 2.2 below puts it at 1.7, within reach
  // although the centre is still past 2.
  scene.box->transform().local_position.z = 2.8f;  // its face 2.3 units out
  scene.step(2);
  EXPECT_FALSE(CityScene::shown(scene.city->snatch));
  scene.box->transform().local_position.z = 2.2f;
  scene.step(2);
  EXPECT_TRUE(CityScene::shown(scene.city->snatch));
}

// ---------------------------------------------------------------- play, pause, walk and run

TEST(CityPlay, TheCinematicHandsOverToTheMissionTextAndItsButtonStartsPlay) {
  CityScene scene(2);
  scene.step();
  // The hand-over has two stages. Skipping stops the cinematic's Animator and swaps the skip
  // button for the mission text. The text's own button then hides the cinematic, shows the player
  // and starts the countdown.
  scene.city->SkipStartCinematic();
  EXPECT_FALSE(scene.city->startCinematic[2]->get_component<Animator>()->enabled());
  EXPECT_FALSE(CityScene::shown(scene.city->skip_StartCinematic));
  EXPECT_TRUE(CityScene::shown(scene.city->Mission_objective));

  scene.city->OnClickSkip_Instruction();
  EXPECT_FALSE(CityScene::shown(scene.city->Mission_objective));
  EXPECT_TRUE(scene.player->active_self());
  EXPECT_FALSE(CityScene::shown(scene.city->startCinematic[2]));
  EXPECT_TRUE(scene.timer->enabled());
  EXPECT_TRUE(scene.joystick->active_self());
  EXPECT_TRUE(scene.overlay->active_self());
  const float before = scene.timer->Timer;
  scene.run(1.0);
  EXPECT_NEAR(scene.timer->Timer, before - 1.0f, 1e-3f) << "the countdown runs in a city scene without gameStart";
}

TEST(CityPlay, PausingAndResumingTwiceRestartsTheCountdownEachTime) {
  CityScene scene;
  scene.begin_play();
  // A second round is needed because a countdown that can be started only once would pass the
  // first round and stand still after the second resume.
  for (int round = 0; round < 2; ++round) {
    scene.city->PauseGame();
    EXPECT_TRUE(CityScene::shown(scene.city->PausePanel));
    EXPECT_FALSE(scene.joystick->active_self());
    EXPECT_FALSE(scene.marker->enabled());
    EXPECT_FALSE(scene.timer->enabled());
    const float paused_at = scene.timer->Timer;
    scene.run(1.0);
    EXPECT_FLOAT_EQ(scene.timer->Timer, paused_at) << "round " << round;
    // With the time scale still at 1, game time keeps running during the pause. The countdown
    // holds only because the timer component is disabled, so a resume has to enable it again.
    EXPECT_EQ(scene.world.time().time_scale, 1.0f) << "the pause leaves the time scale";

    // This call is the resume: it brings back the timer, the marker and the joystick that
    // PauseGame switched off.
    scene.city->NavigationDisplay(true);
    EXPECT_TRUE(scene.timer->enabled()) << "round " << round;
    EXPECT_TRUE(scene.marker->enabled());
    EXPECT_TRUE(scene.joystick->active_self());
    scene.run(1.0);
    EXPECT_LT(scene.timer->Timer, paused_at) << "round " << round;
  }
  // The flag is still true after the last resume, so it does not tell whether the game is standing
  // still now.
  EXPECT_TRUE(scene.city->is_paused);
}

TEST(CityPlay, WalkAndRunSetTheHandsAndTheFootsteps) {
  CityScene scene;
  scene.begin_play();
  auto& c = *scene.city;
  c.RunAndWalk(true);
  EXPECT_TRUE(scene.hands->get_bool("walk"));
  EXPECT_FALSE(scene.hands->get_bool("idle"));
  EXPECT_TRUE(c.movingSfxs[0]->enabled());
  EXPECT_FALSE(c.movingSfxs[1]->enabled());
  // Run() flips the gait and the next RunAndWalk(true) applies it to the hands and the footsteps.
  // Sound 0 goes with walking and sound 1 with running, and the one not in use must be off so that
  // the two never overlap.
  c.Run();
  c.RunAndWalk(true);
  EXPECT_TRUE(scene.hands->get_bool("run"));
  EXPECT_FALSE(scene.hands->get_bool("walk"));
  EXPECT_FALSE(c.movingSfxs[0]->enabled());
  EXPECT_TRUE(c.movingSfxs[1]->enabled());
  c.RunAndWalk(false);
  EXPECT_TRUE(scene.hands->get_bool("idle"));
  EXPECT_FALSE(scene.hands->get_bool("run"));
  EXPECT_FALSE(c.movingSfxs[1]->enabled());
}

TEST(CityPlay, TheRunButtonSwapsItsPicture) {
  CityScene scene;
  auto walk = std::make_shared<ui::Sprite>();
  auto run = std::make_shared<ui::Sprite>();
  scene.city->runImg = &scene.make("RunButton").add_component<ui::Image>();
  // The order matters: element 0 is the walking picture and element 1 the running one. The button
  // shows the gait in force, so walk == false goes with the second sprite.
  scene.city->runSprites = {walk, run};
  scene.city->runImg->sprite = walk;
  scene.city->Run();
  EXPECT_FALSE(scene.city->walk);
  EXPECT_EQ(scene.city->runImg->sprite, run);
  scene.city->Run();
  EXPECT_TRUE(scene.city->walk);
  EXPECT_EQ(scene.city->runImg->sprite, walk);
}

// ---------------------------------------------------------------- leaving

struct NextCase {
  int level;
  int next;
  bool coming_soon;
};

TEST(CityLeaving, NextAdvancesTheLevelButNotPastTheLast) {
  // Index 8 may still advance to 9, the last level. Index 9 stays put and shows the coming-soon
  // button, and an index past the end, such as 12, starts over at 0.
  const NextCase cases[] = {{0, 1, false}, {8, 9, false}, {9, 9, true}, {12, 0, false}};
  for (const NextCase& c : cases) {
    // The scene has only ten levels, so it is built with the index clamped to 9. The raw value is
    // written to the static afterwards, so Next() sees the 12 itself.
    CityScene scene(std::min(c.level, 9));
    scene.begin_play();
    CityModeLevelSelection::cityLevelNum = c.level;
    scene.city->Next();
    EXPECT_EQ(CityModeLevelSelection::cityLevelNum, c.next) << "from " << c.level;
    // The expected value works out to c.next in every row: 1, 9, 9 and 0. LEVEL_LOAD therefore has
    // to agree with cityLevelNum after Next().
    EXPECT_EQ(CommonInfo::LEVEL_LOAD, c.level == 9 ? std::min(c.level, 9) : c.next) << "from " << c.level;
    EXPECT_EQ(CityScene::shown(scene.city->ClearPanel_ComingSoonBtn), c.coming_soon) << "from " << c.level;
    EXPECT_TRUE(CityScene::shown(scene.city->LoadingPanel));
  }
}

TEST(CityLeaving, RestartAfterAFailureSetsTheTimeScaleBackSoTheWaitEnds) {
  CityScene scene;
  scene.begin_play();
  TimeManager::is_failed = true;
  // The fail screen leaves the game like this, failed and with time scale 0. A wait counted in
  // game time would never end at that scale, so Restart has to set it back to 1 before its loading
  // wait.
  scene.world.set_time_scale(0);
  scene.city->Restart();
  EXPECT_FALSE(TimeManager::is_failed);
  EXPECT_EQ(scene.world.time().time_scale, 1.0f);
  EXPECT_TRUE(CityScene::shown(scene.city->LoadingPanel));
}

// ---------------------------------------------------------------- the level timer in a city scene

TEST(CityTimer, TimeUpGivesTheLuckChanceThenTheCityFailScreen) {
  CityScene scene(6);
  scene.begin_play();
  scene.timer->Timer = 0.1f;
  scene.step(2);
  EXPECT_TRUE(CityScene::shown(scene.timer->rewardedVideoPanel));
  EXPECT_FALSE(scene.joystick->active_self()) << "the controls hide behind the luck chance";
  // The luck chance closes by itself within these 5 seconds when it is not taken, and the fail
  // screen follows within the next 2. Index 6 is reported as level 7, and the house event must not
  // be sent as well.
  scene.run(5.0);
  EXPECT_FALSE(CityScene::shown(scene.timer->rewardedVideoPanel));
  scene.run(2.0);
  EXPECT_TRUE(CityScene::shown(scene.timer->failScreen));
  EXPECT_TRUE(TimeManager::is_failed);
  EXPECT_EQ(scene.world.time().time_scale, 0.0f);
  EXPECT_EQ(scene.events_named("City Mode Level Failed  7"), 1);
  EXPECT_EQ(scene.events_named("House Mode Level Failed  1"), 0);
  EXPECT_FALSE(scene.city->movingSfxs[0]->enabled());
  EXPECT_GE(scene.ads->rect_shown, 1) << "the rectangle banner offered on the fail screen";

  scene.look_at_box("Women");
  scene.step(2);
  EXPECT_FALSE(CityScene::shown(scene.city->snatch)) << "no crime after the failure";
}

TEST(CityTimer, ExtraTimeShowsTheControlsAgain) {
  CityScene scene;
  scene.begin_play();
  scene.timer->Timer = 0.1f;
  scene.step(2);
  EXPECT_FALSE(scene.joystick->active_self());
  scene.timer->GiveExtraTime();
  EXPECT_TRUE(scene.joystick->active_self());
  EXPECT_FLOAT_EQ(scene.timer->Timer, 40.0f);
  // Eight seconds is longer than the 5 + 2 after which the test above has its fail screen, so a
  // luck chance still counting down would show up here. The new 40 seconds cannot run out in that
  // time.
  scene.run(8.0);
  EXPECT_FALSE(CityScene::shown(scene.timer->failScreen));
  EXPECT_FALSE(TimeManager::is_failed);
}

}  // namespace
}  // namespace hb::test::city
