// The city crimes: each level's button starts its own sequence, which reaches the cleared
// panel after its fixed time; the props, shouts and alarms change on the way; the window
// levels offer the documents only after the alarm; the completion raises the unlocked level
// only upward and closes the last level with the coming-soon button.
#include <gtest/gtest.h>

#include "tests/city/city_fixture.h"
#include "platform/core/world_driver.h"
#include "tests/house/house_kit.h"

namespace hb::test::city {
namespace {

// The cleared panel can be noticed only at the end of a frame, so a measured time may be late by
// up to one frame. At 0.05 that stays well inside the 0.2 tolerances below.
constexpr float kFine = 0.05f;  // a finer frame, so the measured times land close to the waits

// A clip with nothing but a name and a length: the tests ask which clip is playing by name and
// never look at a pose.
std::shared_ptr<const AnimationClip> named_clip(const std::string& name) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = 0.5f;
  return clip;
}

// Every prop the ten crimes use, each a plain object (or the component the crime drives).
struct CrimeScene : CityScene {
  // The base constructor has already built the shared scene, so the controller exists here, and no
  // frame has run yet, so the crimes find their props in place. Props made inactive are those a
  // crime has to reveal; the others start visible so that their disappearance can be seen. The
  // object names matter too, since some tests look props up by name.
  explicit CrimeScene(int level) : CityScene(level) {
    auto& c = *city;
    c.carDoor = &make("CarDoor");
    c.bike = &make("Bike");
    c.bike_10 = &make("Bike10");
    // Starts disabled so that the level ten cut-scene can be seen to switch it on.
    c.bike_10->add_component<Animator>().set_enabled(false);
    // The three pickable props start locked; without that the lock test could not tell an opened
    // door from one that was never shut.
    for (const Ref<Object>* lock : {&c.carDoor, &c.bike, &c.bike_10}) (*lock)->add_component<Door>().locked = true;
    c.ladyNecklace = &make("LadyNecklace");
    c.playerNecklace = &make("PlayerNecklace", nullptr, false);
    c.whistle = &sound("Whistle");
    // Needs the real dog controller, because the snatch test reads its "run" and "idle"
    // parameters.
    c.dog = &animator("Dog", "city_dog");
    c.dog->object().add_component<AudioSource>().clip = test::make_audio_clip("bark", 1.0f);
    c.dogCam = &make("DogCam", nullptr, false);
    c.ladyPurse = &make("LadyPurse");
    c.playerPurse = &make("PlayerPurse", nullptr, false);
    c.whistle6 = &sound("Whistle6");
    c.dog6 = &animator("Dog6", "city_dog");
    c.dogCam6 = &make("DogCam6", nullptr, false);
    c.businessmanBriefcase = &make("Briefcase");
    // This man is driven by clip names, so he gets a ClipPlayer holding "hit" and "yelling"; the
    // man of the other briefcase level gets an Animator instead.
    c.briefcaseMan = &make("BriefcaseMan").add_component<ClipPlayer>();
    c.briefcaseMan->add_clip(named_clip("hit"));
    c.briefcaseMan->add_clip(named_clip("yelling"));
    c.punchSfx = &sound("Punch");
    c.cutSceneLevel3 = &make("CutScene3", nullptr, false);
    c.businessmanBriefcase9 = &make("Briefcase9");
    c.mobileMan = &make("MobileMan").add_component<Animator>();
    // The pose for level 8 stands at x = 10 * 8 = 80, so this puts the man 3 units ahead of it.
    // The two must not share a place, or the direction from one to the other would have no length
    // to normalize.
    c.mobileMan->transform().local_position = {80, 0, 3};
    c.punchSfx9 = &sound("Punch9");
    c.cutSceneLevel39 = &make("CutScene39", nullptr, false);
    c.windowBreaker = &make("Window");
    c.windowAnim = &make("WindowAnim").add_component<ClipPlayer>();
    c.windowBreakSfx = &sound("WindowSfx");
    c.smackEffect = &make("Smack", nullptr, false);
    c.theftAlarm = &sound("Alarm");
    c.docsObj = &make("Docs");
    c.cutSceneLevel4 = &make("CutScene4", nullptr, false);
    c.arrowPointer = &make("Arrow", nullptr, false);
    c.windowBreaker7 = &make("Window7");
    c.windowAnim7 = &make("WindowAnim7").add_component<Animator>();
    // Disabled until the crime enables it, which is how the test sees that this window was the one
    // broken.
    c.windowAnim7->set_enabled(false);
    c.windowBreakSfx7 = &sound("WindowSfx7");
    c.smackEffect7 = &make("Smack7", nullptr, false);
    c.theftAlarm7 = &sound("Alarm7");
    c.docsObj7 = &make("Docs7");
    c.cutSceneLevel47 = &make("CutScene47", nullptr, false);
    c.windowBreaker8 = &make("Window8");
    c.truck_Anim = &make("Truck").add_component<Animator>();
    c.truck_Anim->set_enabled(false);
    c.windowBreakSfx8 = &sound("WindowSfx8");
    c.smackEffect8 = &make("Smack8", nullptr, false);
    c.theftAlarm8 = &sound("Alarm8");
    c.docsObj8 = &make("Docs8");
    c.cutSceneLevel48 = &make("CutScene48", nullptr, false);
    c.cutSceneCamLevel1 = &make("CutSceneCam1", nullptr, false);
    c.taxiDoor = &make("TaxiDoor").add_component<Animator>();
    c.taxiDoor->set_enabled(false);
    c.carUnlockSfx = &sound("CarUnlock");
    c.carUnlockSfx->set_enabled(false);
    c.thief = &make("Thief", nullptr, false);
    // The child is switched off in its own right, so activating the thief alone would leave the
    // body hidden. The taxi test looks for this object to prove that the children are activated as
    // well.
    make("ThiefBody", c.thief.get(), false);
    c.taxi2 = &make("Taxi2", nullptr, false);
    c.cutSceneLevel5 = &make("CutScene5", nullptr, false);
    c.bikeSfx = &sound("BikeSfx");
    c.cutSceneLevel5_10 = &make("CutScene5_10", nullptr, false);
    c.bikeSfx_10 = &sound("BikeSfx10");
  }

  // Seconds of game time from now until the cleared panel shows (or the limit passes).
  double time_to_cleared(double limit = 30.0) {
    // Time counts from the call, not from the start of the scene, so a test may run part of a
    // sequence first and measure the rest.
    const double from = world.time().game_time;
    while (!shown(city->ClearPanel) && world.time().game_time - from < limit) WorldDriver(world).frame(kFine);
    // When the limit passes first, the result is about the limit itself. The caller's comparison
    // then fails on a wrong time instead of the test hanging.
    return world.time().game_time - from;
  }
};

// ---------------------------------------------------------------- the snatches

struct SnatchCase {
  // Levels count from 0 here, while the stored progress and the event names use level + 1.
  int level;
  double seconds;  // from the button to the cleared panel
};

TEST(CitySnatch, EachSnatchReachesTheClearedPanelAfterItsTime) {
  const SnatchCase cases[] = {{1, 9.0}, {5, 9.0}, {2, 11.5}, {8, 10.6}};
  for (const SnatchCase& c : cases) {
    // A fresh scene for each case also starts with a fresh event list, so the count of exactly one
    // below belongs to this level alone.
    CrimeScene scene(c.level);
    scene.begin_play();
    scene.city->SnatchFunc();
    EXPECT_TRUE(scene.city->isSnatched);
    EXPECT_FALSE(scene.joystick->active_self()) << "the controls hide during the snatch";
    // Runs the sequence to its end as a side effect. The checks after it depend on that, as the
    // progress and the event come with the completion.
    EXPECT_NEAR(scene.time_to_cleared(), c.seconds, 0.2) << "level " << c.level;
    EXPECT_EQ(scene.prefs.get_int("CityModeLevelsUnlocked"), c.level + 1) << "level " << c.level;
    // The two spaces before the number are part of the event's name; the count compares whole
    // strings.
    EXPECT_EQ(scene.events_named("City Mode Level Completed  " + std::to_string(c.level + 1)), 1);
    EXPECT_FALSE(CityScene::shown(scene.city->FadeInPanel));
  }
}

TEST(CitySnatch, ThePurseLevelTakesThePurseAndEveryOtherLadyHerNecklaceAndDog) {
  for (const int level : {1, 5}) {
    CrimeScene scene(level);
    scene.begin_play();
    scene.city->SnatchFunc();
    EXPECT_FALSE(scene.marker->enabled());
    scene.run(1.0);
    // Only level 5 of these two is the purse level. For level 1 the flag is false, so the purse
    // pair must be untouched (hers shown, the player's hidden) while the necklace has moved from
    // her to the player. Checking both pairs catches a crime that moves the wrong prop.
    const bool purse = level == 5;
    EXPECT_EQ(CityScene::shown(scene.city->ladyPurse), !purse) << "level " << level;
    EXPECT_EQ(CityScene::shown(scene.city->playerPurse), purse) << "level " << level;
    EXPECT_EQ(CityScene::shown(scene.city->ladyNecklace), purse) << "level " << level;
    EXPECT_EQ(CityScene::shown(scene.city->playerNecklace), !purse) << "level " << level;
    EXPECT_TRUE(scene.city->female_PleaseStop->object().active_self()) << "she shouts";
    EXPECT_TRUE((purse ? scene.city->whistle6 : scene.city->whistle)->is_playing());
    // Two seconds after the button the scene has turned to the chase: the dog runs, its camera is
    // on, and the hands and the shout are gone.
    scene.run(1.0);
    Animator& runner = purse ? *scene.city->dog6 : *scene.city->dog;
    EXPECT_TRUE(runner.get_bool("run")) << "level " << level;
    EXPECT_FALSE(runner.get_bool("idle"));
    EXPECT_TRUE(CityScene::shown(purse ? scene.city->dogCam6 : scene.city->dogCam));
    EXPECT_FALSE(CityScene::shown(scene.city->hands));
    EXPECT_FALSE(scene.city->female_PleaseStop->object().active_self());
  }
}

TEST(CitySnatch, TheFirstBriefcaseManYellsAndFacesThePlayer) {
  CrimeScene scene(2);
  scene.begin_play();
  // The box stays in front of the player for the whole test. The later check that the snatch
  // button remains hidden therefore holds against a target still in view.
  scene.look_at_box("Women");
  scene.step();
  scene.city->SnatchFunc();
  EXPECT_FALSE(CityScene::shown(scene.city->snatch));
  EXPECT_FALSE(CityScene::shown(scene.city->businessmanBriefcase));
  EXPECT_TRUE(scene.city->punchSfx->is_playing());
  // The waits add up from the button: the hit is checked at 1.25 s, the yelling at 2.75 s, the
  // shout with its cut-scene at 4.75 s, and their end at 7.75 s. Changing one wait shifts the
  // checks after it.
  scene.run(1.25);
  EXPECT_EQ(scene.city->briefcaseMan->playing_clip(), "hit");
  EXPECT_TRUE(CityScene::shown(scene.city->arrowPointer)) << "the punch shows the arrow";
  EXPECT_FALSE(CityScene::shown(scene.city->snatch)) << "a started snatch never offers its button again";
  scene.run(1.5);
  EXPECT_EQ(scene.city->briefcaseMan->playing_clip(), "yelling");
  scene.run(2.0);
  EXPECT_TRUE(scene.city->male_PleaseStop->object().active_self());
  EXPECT_TRUE(CityScene::shown(scene.city->cutSceneLevel3));
  scene.run(3.0);
  EXPECT_FALSE(CityScene::shown(scene.city->cutSceneLevel3));
  EXPECT_FALSE(scene.city->male_PleaseStop->object().active_self());
  // Still set after the cut-scene is over, unlike the flag of the other briefcase level, which
  // drops again.
  EXPECT_TRUE(scene.city->lookAtPlayer);
}

TEST(CitySnatch, TheSecondBriefcaseManFacesThePlayerOnlyWhileHit) {
  CrimeScene scene(8);
  scene.begin_play();
  scene.city->SnatchFunc();
  // Samples the flag before, during and after the hit, at 0.5 s, 1.5 s and 4 s from the button.
  scene.run(0.5);
  EXPECT_FALSE(scene.city->lookAtPlayer9);
  scene.run(1.0);
  EXPECT_TRUE(scene.city->lookAtPlayer9);
  const glm::vec3 to_player = scene.player->transform().position() - scene.city->mobileMan->transform().position();
  // The dot product of two unit vectors is the cosine of the angle between them; above 0.99 means
  // he faces the player to within about 8 degrees.
  EXPECT_GT(glm::dot(scene.city->mobileMan->transform().forward(), glm::normalize(to_player)), 0.99f);
  scene.run(2.5);
  EXPECT_FALSE(scene.city->lookAtPlayer9);
  EXPECT_TRUE(CityScene::shown(scene.city->cutSceneLevel39));
}

// ---------------------------------------------------------------- windows and documents

struct WindowCase {
  // The names are looked up in the world, so they must match the ones CrimeScene gives its props.
  int level;
  const char* window;
  const char* docs;
  const char* cut_scene;
};

TEST(CityWindow, TheDocumentsAreOfferedOnlyAfterTheAlarmAndTakenOnce) {
  const WindowCase cases[] = {{3, "Window", "Docs", "CutScene4"},
                              {6, "Window7", "Docs7", "CutScene47"},
                              {7, "Window8", "Docs8", "CutScene48"}};
  for (const WindowCase& c : cases) {
    CrimeScene scene(c.level);
    scene.begin_play();
    scene.look_at_box("window");
    scene.step();
    // Stops the test if the button is not offered, since breaking the window would then prove
    // nothing about what the player can reach.
    ASSERT_TRUE(CityScene::shown(scene.city->windowBreak));
    scene.city->WindowBreak();
    // The documents are put in view at once, long before they may be taken. What keeps their
    // button away at 1.75 s is then the stage of the crime and not the lack of a target.
    scene.look_at_box("doc");
    scene.run(1.75);
    EXPECT_FALSE(scene.world.find_object(c.window)) << "level " << c.level << ": the window is broken";
    EXPECT_FALSE(CityScene::shown(scene.city->pickDocs)) << "level " << c.level << ": no documents before the alarm";
    // Brings the time since the break to 2.25 s, past the alarm.
    scene.run(0.5);
    EXPECT_TRUE(scene.city->is_Window_Break);
    EXPECT_TRUE(CityScene::shown(scene.city->pickDocs)) << "level " << c.level;
    EXPECT_TRUE(scene.joystick->active_self()) << "the player keeps control between the two stages";

    scene.city->PickTheDocs();
    // The flag drops within the call itself, before a frame runs, so the next frame cannot offer
    // the documents again.
    EXPECT_FALSE(scene.city->is_Window_Break);
    scene.step();
    EXPECT_FALSE(CityScene::shown(scene.city->pickDocs)) << "the documents are taken once";
    // The full time is 10 s from taking the documents. One frame has already run since then, so it
    // is subtracted from the expected rest.
    EXPECT_NEAR(scene.time_to_cleared(), 10.0 - kFrame, 0.25) << "level " << c.level;
    EXPECT_FALSE(scene.world.find_object(c.docs));
    EXPECT_TRUE(scene.world.find_object(c.cut_scene)) << "level " << c.level;
    EXPECT_EQ(scene.prefs.get_int("CityModeLevelsUnlocked"), c.level + 1);
  }
}

TEST(CityWindow, EachWindowLevelBreaksItsOwnWindowAndSoundsItsOwnAlarm) {
  // Level 6 uses the props whose names end in 7; the digit in a prop's name is not the level
  // number used here.
  CrimeScene scene(6);
  scene.begin_play();
  scene.city->WindowBreak();
  scene.run(2.25);
  EXPECT_TRUE(scene.city->windowAnim7->enabled());
  EXPECT_TRUE(CityScene::shown(scene.city->smackEffect7));
  EXPECT_TRUE(scene.city->theftAlarm7->is_playing());
  EXPECT_FALSE(scene.city->theftAlarm->is_playing());
  // Guards against the levels sharing a routine that touches the wrong set of props.
  EXPECT_TRUE(CityScene::shown(scene.city->windowBreaker)) << "the other levels' windows stay whole";
  scene.city->PickTheDocs();
  scene.run(4.5);
  EXPECT_FALSE(scene.city->theftAlarm7->is_playing()) << "the alarm stops with the cut-scene";
}

// ---------------------------------------------------------------- locks and their cut-scenes

struct LockCase {
  // The lock is given by object name and must carry a Door.
  int level;
  const char* lock;
  double cut_scene;  // from the lock opening to the cleared panel
};

TEST(CityLock, PickingTakesTheClipsLengthThenTheCutSceneRunsToTheClearedPanel) {
  const LockCase cases[] = {{0, "CarDoor", 11.0}, {4, "Bike", 11.0}, {9, "Bike10", 8.0}};
  for (const LockCase& c : cases) {
    CrimeScene scene(c.level);
    scene.begin_play();
    Door* door = scene.world.find_object(c.lock)->get_component<Door>();
    // The target box stays hidden in this test, so the level alone decides which door is picked.
    scene.city->PickLockFunc();
    EXPECT_TRUE(scene.picking->enabled()) << "the picking sound plays";
    // Brackets the moment of opening: with a clip of 2.5 s the door must still be locked at 2.25 s
    // and open at 2.5 s.
    scene.run(kPickingSeconds - 0.25);
    EXPECT_TRUE(door->locked) << "level " << c.level;
    scene.run(0.25);
    EXPECT_FALSE(door->locked) << "level " << c.level << ": open after the clip's length";
    EXPECT_FALSE(scene.picking->enabled());
    EXPECT_FALSE(CityScene::shown(scene.city->pickLock));
    // Measured from the opening, so the picking time is not included. For level 0 the whole way
    // from the button is 2.5 + 11 = 13.5 s.
    EXPECT_NEAR(scene.time_to_cleared(), c.cut_scene, 0.2) << "level " << c.level;
    EXPECT_EQ(scene.events_named("City Mode Level Completed  " + std::to_string(c.level + 1)), 1);
  }
}

TEST(CityLock, TheTaxiCutSceneShowsTheThiefAndTheSecondCar) {
  CrimeScene scene(0);
  scene.begin_play();
  // Called directly, which skips the picking. The checks that follow run without a frame in
  // between, so the first part of the cut-scene must happen inside this call.
  scene.city->Level1Complete();
  EXPECT_TRUE(CityScene::shown(scene.city->cutSceneCamLevel1));
  EXPECT_TRUE(scene.city->taxiDoor->enabled());
  EXPECT_TRUE(scene.city->carUnlockSfx->enabled());
  EXPECT_FALSE(CityScene::shown(scene.city->hands));
  EXPECT_TRUE(scene.world.find_object("ThiefBody")) << "the thief with all his children";
  EXPECT_FALSE(scene.marker->enabled());
  // The second car is due between 3.75 s and 4.25 s; one check on each side pins it down.
  scene.run(3.75);
  EXPECT_FALSE(CityScene::shown(scene.city->taxi2));
  scene.run(0.5);
  EXPECT_TRUE(CityScene::shown(scene.city->taxi2));
}

TEST(CityLock, TheBikeCutScenesOfLevelsFiveAndTen) {
  CrimeScene five(4);
  five.begin_play();
  // The same function serves levels 4 and 9, and the chosen level decides which bike, sound and
  // cut-scene it uses.
  five.city->Level5Complete();
  five.run(2.25);
  EXPECT_TRUE(five.city->policeSiren->object().active_self());
  EXPECT_TRUE(CityScene::shown(five.city->cutSceneLevel5));
  EXPECT_FALSE(CityScene::shown(five.city->cutSceneLevel5_10));
  five.run(5.0);
  EXPECT_FALSE(five.city->policeSiren->object().active_self());
  // The sound source was created enabled, so finding it disabled shows that the sequence switched
  // it off.
  EXPECT_FALSE(five.city->bikeSfx->enabled());

  CrimeScene ten(9);
  ten.begin_play();
  ten.city->Level5Complete();
  ten.run(2.25);
  EXPECT_TRUE(CityScene::shown(ten.city->cutSceneLevel5_10));
  EXPECT_TRUE(ten.city->bike_10->get_component<Animator>()->enabled());
  // The siren belongs to the other bike level and must stay silent here.
  EXPECT_FALSE(ten.city->policeSiren->object().active_self());
  ten.run(2.0);
  EXPECT_FALSE(ten.city->bikeSfx_10->enabled());
}

// ---------------------------------------------------------------- the completion

struct UnlockCase {
  // The stored value is the progress before the level is played, the last one the progress
  // expected afterwards.
  int level;
  int stored;
  int after;
};

TEST(CityComplete, RaisesTheUnlockedLevelOnlyUpward) {
  // Completing a level offers level + 1, and the larger value stays. {3, 3, 4} rises because 4 is
  // above 3; {3, 5, 5} and {2, 10, 10} replay an earlier level and must not lose progress.
  const UnlockCase cases[] = {{3, 3, 4}, {3, 5, 5}, {0, 0, 1}, {9, 9, 10}, {4, 4, 5}, {2, 10, 10}};
  for (const UnlockCase& c : cases) {
    CrimeScene scene(c.level);
    scene.prefs.set_int("CityModeLevelsUnlocked", c.stored);
    scene.begin_play();
    // Starts the completion by itself, without a crime before it, so just its own 4 s pass before
    // the cleared panel.
    scene.city->start_sequence(scene.city->CompleteRoutine(0, scene.city->ClearPanel));
    // An assertion that stops the test, because reading the store before the completion has
    // finished would say nothing.
    ASSERT_NEAR(scene.time_to_cleared(), 4.0, 0.2);
    EXPECT_EQ(scene.prefs.get_int("CityModeLevelsUnlocked"), c.after) << c.level << " with " << c.stored;
  }
}

TEST(CityComplete, TheLastLevelOffersComingSoonInsteadOfNext) {
  // Level 8 is the comparison: it still has a level after it, so it must keep the next button.
  for (const int level : {8, 9}) {
    CrimeScene scene(level);
    scene.begin_play();
    scene.city->start_sequence(scene.city->CompleteRoutine(0, scene.city->ClearPanel));
    scene.run(2.25);
    EXPECT_TRUE(CityScene::shown(scene.city->FadeInPanel));
    EXPECT_TRUE(CityScene::shown(scene.city->AccomplishedPanel));
    // The time is not needed here; the call just runs on until the panel shows. The button checks
    // look at each button's own flag, not its parent's, so they mean something only after this
    // point.
    scene.time_to_cleared();
    EXPECT_EQ(CityScene::shown(scene.city->ClearPanel_NextBtn), level != 9) << "level " << level;
    EXPECT_EQ(CityScene::shown(scene.city->ClearPanel_ComingSoonBtn), level == 9) << "level " << level;
    EXPECT_FALSE(scene.city->gameplayMusic->enabled());
    EXPECT_GE(scene.ads->rect_shown, 1);
  }
}

}  // namespace
}  // namespace hb::test::city
