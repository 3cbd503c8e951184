/*
 * Works as a chain of one-time steps on the player controller's flags, each guarded by its own
 * latch. The first two steps take back a flag, so that it has to be raised again before the last
 * step can pass. That last step starts two sequences side by side: the shared finish and the
 * door's closing.
 */
#include "house/outcomes/levels/level15_manager.h"

#include "house/player/game_controller.h"
#include "platform/audio.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

constexpr float kFinishWait = 5;
constexpr double kFinalClosing = 5.0;

// A door object the scene leaves unset is skipped.
void show(const Ref<Object>& object, bool on) {
  if (object) object->set_active(on);
}

}  // namespace

void Level15_manager::update() {
  if (!Game_Controls) return;
  Game_controller& gc = *Game_Controls;
  if (gc.Main_doorOpened && gc.Numberof_KeysPicked == 0 && !Only_OnePicked) {
    gc.Main_doorOpened = false;
    Only_OnePicked = true;
  }
  // With a count of 1 the flag is taken back here; with a count of 2 this block is passed and the
  // flag stands for the finish below.
  if (gc.Key_Picked && gc.Numberof_KeysPicked <= 1 && !Call_Once) {
    gc.Key_Picked = false;
    show(Door_Closed_Object, true);
    show(Door_Open_Object, false);
    Call_Once = true;
  }
  if (gc.Key_Picked && gc.Numberof_KeysPicked > 1 && gc.Main_doorOpened && !CalledOnce) {
    // finish_once raises CalledOnce itself, which also keeps the closing sequence from being
    // started again on the next frame.
    finish_once(CalledOnce, kFinishWait);
    start_sequence(Close_The_MaindoorOneFinalTime());
  }
}

// Waits as long as the finish does, so the door closes at about the moment MissionAccomplished is
// set.
Sequence Level15_manager::Close_The_MaindoorOneFinalTime() {
  co_await wait_real(kFinalClosing);
  show(Door_CloseAgainObject, true);
  show(Door_Open_Object, false);
  show(Door_Closed_Object, false);
  if (auto* source = get_component<AudioSource>()) source->set_enabled(true);
}

void Level15_manager::register_type(Registry& registry) {
  using L = Level15_manager;
  registry.add<L>("Level15_manager")
      .inherit<LevelScript>()
      .field("Door_Open_Object", &L::Door_Open_Object)
      .field("Door_Closed_Object", &L::Door_Closed_Object)
      .field("Door_CloseAgainObject", &L::Door_CloseAgainObject)
      .field("Only_OnePicked", &L::Only_OnePicked)
      .field("Call_Once", &L::Call_Once)
      .field("CalledOnce", &L::CalledOnce);
}

}  // namespace hb
