// The rewards folder's component types, their scene fields and their bound operations.
#include "rewards/register_rewards.h"

#include "menu/menu_controller.h"
#include "platform/core/registry.h"
#include "rewards/data_master.h"
#include "rewards/energy_bar.h"
#include "rewards/energy_bars.h"
#include "rewards/timed_rewards_energy.h"

namespace hb {

void register_rewards_types(Registry& registry) {
  if (registry.find("energyBars")) return;  // the app and a test fixture may both ask
  registry.add<energyBars>("energyBars")
      .field("EnergyBars", &energyBars::EnergyBars)
      .field("UnableToPlayMsg", &energyBars::UnableToPlayMsg)
      .field("energyBtn", &energyBars::energyBtn)
      .field("MC", &energyBars::MC)
      .field("HouseSelectionPanel", &energyBars::HouseSelectionPanel)
      .field("backFromHouse", &energyBars::backFromHouse)
      .field("Energy_Deducted", &energyBars::Energy_Deducted)
      .op("Play", &energyBars::Play)
      .op("NewGameBtnClicked", &energyBars::NewGameBtnClicked)
      .op("NewGameConfirmationYes", &energyBars::NewGameConfirmationYes)
      .op("UpdateEnergyBars", &energyBars::UpdateEnergyBars)
      .op("SetRobbedHouseTest", &energyBars::SetRobbedHouseTest);
  registry.add<TimedRewardsEnergy>("TimedRewardsEnergy")
      .field("Timertext", &TimedRewardsEnergy::Timertext)
      .field("EnergyFull", &TimedRewardsEnergy::EnergyFull)
      .field("maxTime", &TimedRewardsEnergy::maxTime)
      .field("timer", &TimedRewardsEnergy::timer)
      .field("canClaim", &TimedRewardsEnergy::canClaim)
      .op("Claim", &TimedRewardsEnergy::Claim)
      .op("Reset", &TimedRewardsEnergy::Reset);
  registry.add<EnergyBar>("EnergyBar")
      .field("Energyfiller", &EnergyBar::Energyfiller)
      .op("IncreaseEnergy", &EnergyBar::IncreaseEnergy)
      .op("DecreaseEnergy", &EnergyBar::DecreaseEnergy);
  registry.add<DataMaster>("DataMaster").field("difference", &DataMaster::difference);
}

}  // namespace hb
