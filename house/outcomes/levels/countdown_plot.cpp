/*
 * Runs a house's plot by polling flags set on the searcher, the player controller and the
 * neighbour. Each event has its own latch, so its handler runs once though the flag may stay set
 * for many frames. The handlers swap the three figures, the explosion also starts the countdown,
 * and the house ends through Quick_Finish after a fall or fail_after when time runs out. Derived
 * plots extend the spotted and fall steps.
 */
#include "house/outcomes/levels/countdown_plot.h"

#include <cmath>
#include <string>

#include "house/opponents/neighbour_controller.h"
#include "house/outcomes/level_failed.h"
#include "house/opponents/searching_for_player.h"
#include "house/outcomes/level_failed.h"
#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

constexpr float kFinishWait = 5;
// The label stops where it would show 0.
constexpr float kCountdownEnd = 0.5f;

void show(const Ref<Object>& object, bool on) {
  if (object) object->set_active(on);
}

}  // namespace

void CountdownPlot::start() { show_only(Character_whenreading); }

void CountdownPlot::update() {
  if (Search_Player && Search_Player->Spotted && !Call_Once) {
    Call_Once = true;
    on_spotted();
  }
  if (Game_Controls && Game_Controls->Explsion_Occured && !Call_Oneexplosion) {
    Call_Oneexplosion = true;
    on_explosion();
  }
  const bool fallen = Neighbour_Controls && Neighbour_Controls->isSlipped;
  if (fallen && !Call_onceSlip) {
    Call_onceSlip = true;
    on_fall();
  }
  // The fall is read first, so a fall seen in the frame where time would run out wins, and the
  // countdown holds while isSlipped is set.
  if (Start_Counter && !fallen) count_down(time().delta_time);
}

void CountdownPlot::on_spotted() {
  show(Character_whenreading, false);
  show(Character_whenidle, true);
}

void CountdownPlot::on_explosion() {
  show_only(Character_whenidle);
  walk(true);
  Start_Counter = true;
  show(Text_Failed, true);
}

void CountdownPlot::on_fall() {
  show_only(Character_WhenSlipped);
  walk(false);
  start_sequence(Quick_Finish(kFinishWait));
}

void CountdownPlot::count_down(float dt) {
  Timer -= dt;
  if (Time_text) Time_text->text = std::to_string(static_cast<long long>(std::floor(Timer)));
  if (Timer <= kCountdownEnd) {
    // Cleared so that the next frame does not count on and call fail_after again.
    Start_Counter = false;
    // The failed panel would otherwise tell of a capture that never happened.
    if (Level_Fail) Level_Fail->reason = LossReason::countdown;
    fail_after(0);
  }
}

void CountdownPlot::show_only(const Ref<Object>& figure) {
  for (const Ref<Object>* each : {&Character_whenreading, &Character_whenidle, &Character_WhenSlipped}) {
    // Each figure is compared with the chosen one, so a single pass shows it and hides the others,
    // whatever was visible before.
    show(*each, *each == figure);
  }
}

void CountdownPlot::register_fields(Registry& registry) {
  using L = CountdownPlot;
  registry.add<L>("CountdownPlot")
      .inherit<LevelScript>()
      .field("Character_whenreading", &L::Character_whenreading)
      .field("Character_whenidle", &L::Character_whenidle)
      .field("Character_WhenSlipped", &L::Character_WhenSlipped)
      .field("Text_Failed", &L::Text_Failed)
      .field("Timer", &L::Timer)
      .field("Time_text", &L::Time_text)
      .field("Start_Counter", &L::Start_Counter)
      .field("Call_Once", &L::Call_Once)
      .field("Call_onceSlip", &L::Call_onceSlip)
      .field("Call_Oneexplosion", &L::Call_Oneexplosion);
}

}  // namespace hb
