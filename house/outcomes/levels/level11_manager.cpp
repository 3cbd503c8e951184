/*
 * Polls two independent conditions: a found door finishes the house, and enough thrown objects
 * start a delayed sequence that enables the voice and changes a door's layer. Each has its own
 * latch, so either may come first.
 */
#include "house/outcomes/levels/level11_manager.h"

#include "house/player/game_controller.h"
#include "platform/core/registry.h"

namespace hb {

namespace {

constexpr int kThrowsToWakeTheBaby = 10;  // more than this many
constexpr double kBabyWakes = 2.0;        // real seconds
constexpr float kFinishWait = 3;
constexpr int kNoDoorLayer = 0;

}  // namespace

void Level11_manager::update() {
  if (Game_Controls && Game_Controls->Door_Found) finish_once(CalledOnce, kFinishWait);
  // Ten thrown objects do nothing; the eleventh starts the sequence, and Call_Once keeps later
  // frames from starting it again.
  if (thrown_out() > kThrowsToWakeTheBaby && !Call_Once) {
    Call_Once = true;
    start_sequence(Objects_Thrown());
  }
}

Sequence Level11_manager::Objects_Thrown() {
  co_await wait_real(kBabyWakes);
  if (Baby_Voice_Source) Baby_Voice_Source->set_enabled(true);
  Sound_played = true;
  if (Door_toRemovelayer) Door_toRemovelayer->set_layer(kNoDoorLayer);
}

void Level11_manager::register_type(Registry& registry) {
  using L = Level11_manager;
  registry.add<L>("Level11_manager")
      .inherit<LevelScript>()
      .field("Baby_Voice_Source", &L::Baby_Voice_Source)
      .field("Door_toRemovelayer", &L::Door_toRemovelayer)
      .field("Sound_played", &L::Sound_played)
      .field("CalledOnce", &L::CalledOnce)
      .field("Call_Once", &L::Call_Once);
}

}  // namespace hb
