// The play gate of the menu: one bar of energy for each house start, the five bar pictures,
// and the refusal (with its message) when no bar is left. A paid start asks the menu, a
// second later, to continue or to start a new game; a "new" request with houses already
// robbed asks for confirmation first and spends nothing. One per menu scene.
// May touch: its bar pictures (and their animators), the no-energy message, the energy
// button, the house-selection panel and its back button, its own audio source, the menu
// controller, the refill timer, the Prefs ("CurrentEnergy", "FirstTimeEnergy",
// "RobbedHouses", "CompletedLevel", "SFX") and the analytics seam.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/button.h"

namespace hb {

class MenuController;

class energyBars : public Component {
 public:
  std::vector<Ref<Object>> EnergyBars;  // five, index 0 first; each animates its loss when enabled
  Ref<Object> UnableToPlayMsg;
  Ref<Object> energyBtn;
  Ref<MenuController> MC;
  Ref<Object> HouseSelectionPanel;
  Ref<ui::Button> backFromHouse;
  bool Energy_Deducted = false;  // a start has been paid for during this visit of the menu

  void start() override;

  void Play(const std::string& val);
  void NewGameBtnClicked();
  void NewGameConfirmationYes();
  void UpdateEnergyBars();
  void SetRobbedHouseTest();  // a developer shortcut: never on a player's screen

 private:
  Sequence unable_to_play();
  Sequence lose_bars();
  MenuController* menu() const;
  void play_click();
};

}  // namespace hb
