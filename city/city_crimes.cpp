// The ten crimes of the city levels and the level completion: each a fixed, timed sequence on
// the controller's object, waiting game time unless a step says real time. Once started a
// crime runs to its end; the countdown keeps running beside it.
#include <string>

#include "city/city_mode_game_controller.h"
#include "city/city_mode_level_selection.h"
#include "house/player/door.h"
#include "platform/core/shown.h"
#include "platform/core/world.h"
#include "state/design_events.h"
#include "state/keys.h"

namespace hb {

namespace {

// AttackRoutine waits this long twice, so the arrow pointer comes back 1.0 s after a punch starts;
// PickRoutine waits it once.
constexpr double kHandMove = 0.5;  // the hands' pick and punch

void play(AudioSource* source) {
  if (source) source->play();
}

// The shouts are switched by their objects, so they start and end with them.
void switch_source_object(const Ref<AudioSource>& source, bool on) {
  if (source) source->object().set_active(on);
}

// The sound is the AudioSource on the same object as the given component; without the component or
// the source the step is silent.
void play_own_source(const Component* on) {
  if (!on) return;
  if (auto* source = on->object().get_component<AudioSource>()) source->play();
}

void unlock(const Ref<Object>& lock) {
  if (!lock) return;
  // detect_crime_buttons offers the pick button for a locked door alone, so clearing the flag also
  // withdraws the offer for this one.
  if (auto* door = lock->get_component<Door>()) door->locked = false;
}

}  // namespace

// ---------------------------------------------------------------- the buttons

void CityModeGameController::PickLockFunc() { start_sequence(PicklockRoutine()); }

void CityModeGameController::SnatchFunc() {
  // Set before anything else because the detector runs on each update and would show the snatch
  // button again while the ray still rests on the victim.
  isSnatched = true;
  set_shown(snatch, false);
  // start() sets these two flags for level indexes 2 and 8. A briefcase is taken with the punch,
  // the other props with the pick movement; the hand movement and the theft then run side by side
  // as separate sequences.
  if (snatchBriefcase || snatchBriefcase9) {
    start_sequence(AttackRoutine());
    start_sequence(BriefcaseStealRoutine());
    ObjectHide_Show(false);
    return;
  }
  start_sequence(PickRoutine());
  ObjectHide_Show(false);
  // The level number counts from zero, so 5 is the level shown as 6. Any other level that gets
  // here takes the dog sequence.
  if (CityModeLevelSelection::cityLevelNum == 5) {
    start_sequence(PurseStealRoutine());
  } else {
    start_sequence(DogStealRoutine());
  }
}

void CityModeGameController::WindowBreak() {
  start_sequence(AttackRoutine());
  // Runs beside the punch: the hands finish their swing at 0.5 s, and the glass goes at 1.0 s.
  start_sequence(BreakWindowRoutine());
}

void CityModeGameController::PickTheDocs() {
  start_sequence(PickRoutine());
  start_sequence(PickDocsRoutine());
  is_Window_Break = false;  // the documents are taken once
}

// ---------------------------------------------------------------- the hands

Sequence CityModeGameController::PickRoutine() {
  // The animator is looked up again after the wait instead of being kept, so hands that have gone
  // in the meantime are skipped.
  if (Animator* animator = hands_animator()) animator->set_bool("pick", true);
  co_await wait_game(kHandMove);
  if (Animator* animator = hands_animator()) animator->set_bool("pick", false);
}

Sequence CityModeGameController::AttackRoutine() {
  if (Animator* animator = hands_animator()) animator->set_bool("attack", true);
  co_await wait_game(kHandMove);
  if (Animator* animator = hands_animator()) animator->set_bool("attack", false);
  co_await wait_game(kHandMove);
  set_shown(arrowPointer, true);
}

// ---------------------------------------------------------------- locks (levels 1, 5, 10)

Sequence CityModeGameController::PicklockRoutine() {
  // Keeps the detector from hiding the button when the ray moves on to another object during the
  // picking. A ray that hits nothing still hides it.
  isOpening = true;
  AudioSource* picking = pickLock ? pickLock->get_component<AudioSource>() : nullptr;
  if (picking) picking->set_enabled(true);
  // The picking lasts as long as its animation clip; with no clip set the wait is zero and the
  // lock opens straight away.
  co_await wait_game(picklockAnim ? picklockAnim->length : 0.0);
  if (picking) picking->set_enabled(false);
  set_shown(pickLock, false);
  // The flags come from start(): index 4 opens the first bike, index 9 the second, and any other
  // level the car door. Both bikes share Level5Complete, whose cut-scene tells them apart by the
  // level number.
  if (isLevel5) {
    unlock(bike);
    Level5Complete();
  } else if (isLevel5_10) {
    unlock(bike_10);
    Level5Complete();
  } else {
    unlock(carDoor);
    Level1Complete();
  }
}

// ---------------------------------------------------------------- the lady's dog and purse (levels 2, 6)

Sequence CityModeGameController::DogStealRoutine() {
  return animal_steal(ladyNecklace.get(), playerNecklace.get(), whistle.get(), dog.get(), dogCam.get());
}

Sequence CityModeGameController::PurseStealRoutine() {
  return animal_steal(ladyPurse.get(), playerPurse.get(), whistle6.get(), dog6.get(), dogCam6.get());
}

// Shared by the dog and the purse: at 1 s the prop passes from the lady to the player with the
// shout and the whistle, at 2 s the animal runs under its own camera. With the completion's 3 s
// wait and its two panel waits, the clear panel opens about 9 s after the start.
Sequence CityModeGameController::animal_steal(Object* lady_prop, Object* player_prop, AudioSource* whistle_sound,
                                              Animator* animal, Object* camera) {
  // Refs, not pointers, across the waits: a scene change may take the objects away.
  const Ref<Object> lady(lady_prop);
  const Ref<Object> taken(player_prop);
  const Ref<AudioSource> call(whistle_sound);
  const Ref<Animator> runner(animal);
  const Ref<Object> cam(camera);
  disable_marker_element();
  co_await wait_game(1.0);
  set_shown(lady, false);
  switch_source_object(female_PleaseStop, true);
  set_shown(taken, true);
  play(call.get());
  co_await wait_game(1.0);
  set_shown(hands, false);
  if (runner) {
    runner->set_bool("idle", false);
    runner->set_bool("run", true);
  }
  set_shown(cam, true);
  play_own_source(runner.get());
  start_sequence(CompleteRoutine(3, ClearPanel));
  // start_sequence does not hold this sequence up, so the shout ends as the run begins, about a
  // second after it started, and not after the completion.
  switch_source_object(female_PleaseStop, false);
}

// ---------------------------------------------------------------- briefcases (levels 3, 9)

Sequence CityModeGameController::BriefcaseStealRoutine() {
  return CityModeLevelSelection::cityLevelNum == 8 ? briefcase_second() : briefcase_first();
}

Sequence CityModeGameController::briefcase_first() {
  set_shown(businessmanBriefcase, false);
  // From here face_player turns the man towards the player on every update. This sequence leaves
  // the flag set, so he goes on facing the player through the cut-scene.
  lookAtPlayer = true;
  disable_marker_element();
  play(punchSfx.get());
  co_await wait_game(1.0);
  if (briefcaseMan) briefcaseMan->cross_fade("hit", 0.3f);
  co_await wait_game(1.5);
  if (briefcaseMan) briefcaseMan->cross_fade("yelling", 0.3f);
  play_own_source(briefcaseMan.get());
  co_await wait_game(2.0);
  switch_source_object(male_PleaseStop, true);
  set_shown(cutSceneLevel3, true);
  set_shown(hands, false);
  co_await wait_game(3.0);
  switch_source_object(male_PleaseStop, false);
  set_shown(cutSceneLevel3, false);
  // No extra wait is asked for, since the cut-scene has already had its 3 s. The steps above add
  // up to 7.5 s (1 + 1.5 + 2 + 3), and the clear panel follows 4 s later.
  start_sequence(CompleteRoutine(0, ClearPanel));
}

Sequence CityModeGameController::briefcase_second() {
  set_shown(businessmanBriefcase9, false);
  disable_marker_element();
  play(punchSfx9.get());
  if (mobileMan) mobileMan->set_trigger("Idle");
  co_await wait_game(1.0);
  // The man follows the player with his eyes for 2.6 s, from the hit until the flag is cleared
  // after the two 1.3 s waits.
  lookAtPlayer9 = true;
  if (mobileMan) mobileMan->set_trigger("Hit");
  co_await wait_game(1.3);
  if (mobileMan) mobileMan->set_trigger("Yelling");
  ObjectHide_Show(false);
  play_own_source(mobileMan.get());
  co_await wait_game(1.3);
  lookAtPlayer9 = false;
  if (mobileMan) mobileMan->set_trigger("Idle");
  switch_source_object(male_PleaseStop, true);
  set_shown(cutSceneLevel39, true);
  set_shown(hands, false);
  co_await wait_game(3.0);
  switch_source_object(male_PleaseStop, false);
  set_shown(cutSceneLevel39, false);
  start_sequence(CompleteRoutine(0, ClearPanel));
}

// ---------------------------------------------------------------- windows and documents (levels 4, 7, 8)

Sequence CityModeGameController::BreakWindowRoutine() {
  co_await wait_game(1.0);
  const int L = CityModeLevelSelection::cityLevelNum;
  set_shown(windowBreak, false);
  // Indexes 6 and 7 are the levels shown as 7 and 8, each with its own glass, sound and effect;
  // the last branch serves the remaining window level.
  if (L == 6) {
    set_shown(windowBreaker7, false);
    if (windowAnim7) windowAnim7->set_enabled(true);
    play(windowBreakSfx7.get());
    set_shown(smackEffect7, true);
  } else if (L == 7) {
    set_shown(windowBreaker8, false);
    if (truck_Anim) truck_Anim->set_enabled(true);
    play(windowBreakSfx8.get());
    set_shown(smackEffect8, true);
  } else {
    set_shown(windowBreaker, false);
    if (windowAnim && windowAnim->clip) windowAnim->play(windowAnim->clip->name);
    play(windowBreakSfx.get());
    set_shown(smackEffect, true);
  }
  co_await wait_game(1.0);
  play(L == 6 ? theftAlarm7.get() : L == 7 ? theftAlarm8.get() : theftAlarm.get());
  // The detector offers the documents button while this is set, so they can be taken from about 2
  // s after the break began, once the alarm sounds.
  is_Window_Break = true;
}

Sequence CityModeGameController::PickDocsRoutine() {
  ObjectHide_Show(false);
  disable_marker_element();
  co_await wait_game(1.0);
  const int L = CityModeLevelSelection::cityLevelNum;
  if (L == 6) {
    set_shown(docsObj7, false);
    co_await wait_game(1.0);
    set_shown(hands, false);
    set_shown(cutSceneLevel47, true);
    set_shown(hud_Canvas, false);
    ObjectHide_Show(false);
    // The completion runs beside the rest of this sequence. Its 4 s wait is still going when the
    // alarm stops 2 s from here, so the alarm is quiet before the fade.
    start_sequence(CompleteRoutine(4, ClearPanel));
    co_await wait_game(2.0);
    set_shown(hands, false);
    if (theftAlarm7) theftAlarm7->stop();
  } else if (L == 7) {
    set_shown(docsObj8, false);
    co_await wait_game(1.0);
    set_shown(cutSceneLevel48, true);
    start_sequence(CompleteRoutine(4, ClearPanel));
    co_await wait_game(3.0);
    set_shown(hands, false);
    if (theftAlarm8) theftAlarm8->stop();
  } else {
    set_shown(docsObj, false);
    // Counted in real seconds, so this step passes even while game time stands still; the 4 s wait
    // below does not.
    co_await wait_real(1.0);
    set_shown(cutSceneLevel4, true);
    start_sequence(CompleteRoutine(4, ClearPanel));
    co_await wait_game(4.0);
    if (theftAlarm) theftAlarm->stop();
  }
}

// ---------------------------------------------------------------- the level cleared

Sequence CityModeGameController::CompleteRoutine(int waitVal, Ref<Object> panel) {
  // Music and footsteps stop at once, while waitVal holds back the rest so a cut-scene can play
  // out. With waitVal 4 the level is unlocked at 4 s, the accomplished panel shows at 6 s and the
  // final panel at 8 s.
  if (gameplayMusic) gameplayMusic->set_enabled(false);
  RunAndWalk(false);
  co_await wait_game(waitVal);
  // L counts from zero and the stored value is the highest index opened: clearing index 3 stores
  // 4, but replaying index 1 with 4 stored changes nothing.
  const int L = CityModeLevelSelection::cityLevelNum;
  // Replaying an older level never closes the levels opened since.
  if (L >= prefs().get_int(keys::kCityModeLevelsUnlocked)) prefs().set_int(keys::kCityModeLevelsUnlocked, L + 1);
  ObjectHide_Show(false);
  set_shown(FadeInPanel, true);
  co_await wait_game(2.0);
  set_shown(AccomplishedPanel, true);
  StoplevelSounds();
  // Index 9 is the last level, so there is no next one to offer. Next() switches the same two
  // buttons.
  if (L == 9) {
    set_shown(ClearPanel_NextBtn, false);
    set_shown(ClearPanel_ComingSoonBtn, true);
  }
  co_await wait_game(2.0);
  set_shown(FadeInPanel, false);
  set_shown(AccomplishedPanel, false);
  set_shown(panel, true);
  send_design_event(world(), DesignEvent::CityModeLevelCompleted, L + 1);
  ShowRecBanner();
  ShowAds(false);
}

}  // namespace hb
