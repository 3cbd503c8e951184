// The play gate: spending, showing and refusing energy.
#include "rewards/energy_bars.h"

#include "menu/menu_controller.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/shown.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"
#include "rewards/timed_rewards_energy.h"
#include "state/design_events.h"
#include "state/keys.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

constexpr int kFullMeter = 5;
constexpr double kMessageTime = 4.0;   // real seconds the no-energy message stays
constexpr double kStartDelay = 1.0;    // game seconds between paying and leaving for the house
constexpr double kBarLossTime = 1.0;   // real seconds a lost bar animates before it goes
const std::string kNewGame = "new";

}  // namespace

void energyBars::start() {
  // The flag, not the count, marks the first run, so a player who has spent down to 0 is not
  // refilled here.
  if (prefs().get_int(keys::kFirstTimeEnergy) == 0) {
    prefs().set_int(keys::kCurrentEnergy, kFullMeter);
    prefs().set_int(keys::kFirstTimeEnergy, 1);
  }
  const int energy = prefs().get_int(keys::kCurrentEnergy);
  for (std::size_t i = 0; i < EnergyBars.size(); ++i) set_shown(EnergyBars[i], static_cast<int>(i) < energy);
}

void energyBars::Play(const std::string& val) {
  // Tested before val is looked at, so an empty meter refuses a new game as well as a continue.
  if (prefs().get_int(keys::kCurrentEnergy) == 0) {
    start_sequence(unable_to_play());
  } else if (val == kNewGame && prefs().get_int(keys::kRobbedHouses) > 0) {
    if (MenuController* m = menu()) m->Show_NewGameConfirmationMenu();
  } else if (!Energy_Deducted) {
    // Copied into a bool because the call below runs a second later, when the string behind val
    // may be gone.
    const bool new_game = val == kNewGame;
    invoke(
        [this, new_game] {
          MenuController* m = menu();
          if (!m) return;
          if (new_game) {
            m->NewGameBtnClicked();
          } else {
            m->ContinueBtnClicked();
          }
        },
        kStartDelay);
    // Lowered before lose_bars starts, since that sequence compares bar indexes with the stored
    // count: 5 becomes 4, so index 4 is the bar that goes.
    prefs().set_int(keys::kCurrentEnergy, prefs().get_int(keys::kCurrentEnergy) - 1);
    start_sequence(lose_bars());
    // Closes this branch, so a second tap during the start delay can neither spend another bar nor
    // queue another start.
    Energy_Deducted = true;
    // A full meter was not counting down: the hour towards the next bar starts now.
    if (prefs().get_int(keys::kCurrentEnergy) == kFullMeter - 1) TimedRewardsEnergy::Instance(world()).Reset();
    if (backFromHouse) backFromHouse->interactable = false;
  }
  play_click();
}

Sequence energyBars::unable_to_play() {
  set_shown(UnableToPlayMsg, true);
  set_shown(energyBtn, false);
  // A copy in the sequence's own frame: the step after the wait hides the object that was shown,
  // without reading the member again.
  const Ref<Object> message = UnableToPlayMsg;
  co_await wait_real(kMessageTime);
  set_shown(message, false);
}

// Walks the bars one by one and reads the count afresh at each, so a refill during a wait spares
// the later bars. With 4 left, indexes 0 to 3 are shown at once and index 4 goes after a second.
Sequence energyBars::lose_bars() {
  for (std::size_t i = 0; i < EnergyBars.size(); ++i) {
    const Ref<Object> bar = EnergyBars[i];
    if (static_cast<int>(i) < prefs().get_int(keys::kCurrentEnergy)) {
      set_shown(bar, true);
      continue;
    }
    if (bar) {
      if (auto* animator = bar->get_component<Animator>()) animator->set_enabled(true);
    }
    co_await wait_real(kBarLossTime);
    set_shown(bar, false);
  }
}

// Only turns bars on, for a refill; hiding is left to start and lose_bars. A count of 3 shows
// indexes 0 to 2 and leaves the rest as they are.
void energyBars::UpdateEnergyBars() {
  const int energy = prefs().get_int(keys::kCurrentEnergy);
  if (energy < 1 || energy > kFullMeter) return;
  for (std::size_t i = 0; i < EnergyBars.size() && static_cast<int>(i) < energy; ++i) set_shown(EnergyBars[i], true);
}

void energyBars::NewGameBtnClicked() {
  if (prefs().get_int(keys::kRobbedHouses) > 0) {
    if (MenuController* m = menu()) m->Show_NewGameConfirmationMenu();
    return;
  }
  prefs().set_int(keys::kCompletedLevel, 1);
  prefs().set_int(keys::kRobbedHouses, 0);
  set_shown(HouseSelectionPanel, true);
}

void energyBars::NewGameConfirmationYes() {
  send_design_event(world(), DesignEvent::HouseModeResetGame);
  // Progress is reset before the menu is called, so that its handling finds level 1 and no robbed
  // houses in the Prefs.
  prefs().set_int(keys::kCompletedLevel, 1);
  prefs().set_int(keys::kRobbedHouses, 0);
  if (MenuController* m = menu()) m->newAndContinueBtnHandling();
}

void energyBars::SetRobbedHouseTest() { prefs().set_int(keys::kRobbedHouses, 1); }

// The reference set on the component wins over the shared instance. Either can be empty, so
// callers check the result for null.
MenuController* energyBars::menu() const {
  if (MC) return MC.get();
  return MenuController::instance.get();
}

void energyBars::play_click() {
  if (!sfx_on(prefs())) return;
  if (auto* source = get_component<AudioSource>()) source->play_one_shot(source->clip);
}

}  // namespace hb
