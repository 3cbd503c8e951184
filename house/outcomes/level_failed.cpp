#include "house/outcomes/level_failed.h"

#include "house/outcomes/result_screens.h"
#include "platform/services/prefs.h"
#include "platform/core/world.h"
#include "state/keys.h"
#include "state/sound_controller.h"
#include "state/design_events.h"

namespace hb {

Sequence Level_failed::MissionFailed(float time) {
  if (Failed_once) co_return;
  // Callers run this on their own component, so this one may be gone when the wait ends.
  const Ref<Level_failed> self = this;
  co_await wait_real(time);
  if (!self) co_return;
  // Several ends can be under way at once (a vehicle hit while the neighbour's kick plays):
  // the first to finish loses the house, the others have nothing left to do.
  if (Failed_once) co_return;
  // A won house stays won: a capture or a hit that began before the win, or runs on behind
  // the completed screen, must not draw the failed panel over it.
  if (house_won(world())) co_return;
  hide_marker_canvas(world());
  show_loss_reason(reason_label, reason);
  if (Failed_panel) Failed_panel->set_active(true);
  if (Third_person_Controller) Third_person_Controller->set_active(false);
  if (Sound_controls) Sound_controls->StopallSounds = true;
  world().set_time_scale(0);
  Failed_once = true;
  prefs().set_int(keys::kLvlFailedAdCallDB, 1);
  // The raw stored value, unlike the timer's fail screen: a store without progress sends 0.
  send_design_event(world(), DesignEvent::HouseModeLevelFailed, prefs().get_int(keys::kCompletedLevel));
}

}  // namespace hb
