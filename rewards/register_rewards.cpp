// The rewards folder's component types, their scene fields and their bound operations.
#include "rewards/register_rewards.h"

#include "menu/menu_controller.h"
#include "platform/core/registry.h"
#include "rewards/daily_reward_energy_bars.h"
#include "rewards/daily_reward_script.h"
#include "rewards/daily_reward_ui.h"
#include "rewards/data_master.h"
#include "rewards/energy_bar.h"
#include "rewards/energy_bars.h"
#include "rewards/timed_rewards_energy.h"
#include "rewards/video_reward.h"

namespace hb {

namespace {

// The hourly copy is registered with the daily clock's fields, seen from its own type.
template <class T, class M>
M T::*own(M DailyRewardScript::*member) {
  // Naming an inherited member through the hourly type still gives a pointer typed on
  // DailyRewardScript, which would not match a registration for T. The cast changes only the class
  // part: int DailyRewardScript::* becomes int DailyRewardEnergyBars::*, and points at the same
  // member. For the daily type itself it changes nothing.
  return static_cast<M T::*>(member);
}

// One list serves both clocks, so a field or operation added here reaches both. The Prefs keys are
// not fields: each constructor fixes them, and they are what keeps the two clocks' stored state
// apart. The constructors also give the periods, 24 and 1, as starting values of hoursBetweenFill.
// The last fill moment is left out because start reads it from the Prefs.
template <class T>
void add_daily_clock(Registry& registry, const char* name) {
  registry.add<T>(name)
      .field("hoursBetweenFill", own<T>(&DailyRewardScript::hoursBetweenFill))
      .field("timer", own<T>(&DailyRewardScript::timer))
      .field("Reward_Btn", own<T>(&DailyRewardScript::Reward_Btn))
      .field("Box_reward_Panel", own<T>(&DailyRewardScript::Box_reward_Panel))
      .field("reward_btn_animation_played", own<T>(&DailyRewardScript::reward_btn_animation_played))
      .op("Show_Reward_Box", own<T, void()>(&DailyRewardScript::Show_Reward_Box))
      .op("Start_Timer", own<T, void()>(&DailyRewardScript::Start_Timer))
      .op("Stop_Timer", own<T, void()>(&DailyRewardScript::Stop_Timer));
}

// Has no guard against a second run; it relies on the check in register_rewards_types.
void register_daily_rewards(Registry& registry) {
  add_daily_clock<DailyRewardScript>(registry, "DailyRewardScript");
  add_daily_clock<DailyRewardEnergyBars>(registry, "DailyRewardEnergyBars");
  // The card has no update of its own, so a changed day, amount or flag shows only once Refresh
  // runs. That is why Refresh is bound as an operation.
  registry.add<DailyRewardUI>("DailyRewardUI")
      .field("txtDay", &DailyRewardUI::txtDay)
      .field("txtReward", &DailyRewardUI::txtReward)
      .field("imgBackground", &DailyRewardUI::imgBackground)
      .field("day", &DailyRewardUI::day)
      .field("reward", &DailyRewardUI::reward)
      .field("isClaimed", &DailyRewardUI::isClaimed)
      .field("isAvailable", &DailyRewardUI::isAvailable)
      .field("availableColor", &DailyRewardUI::availableColor)
      .field("claimedColor", &DailyRewardUI::claimedColor)
      .op("Refresh", &DailyRewardUI::Refresh);
}

void register_video_reward(Registry& registry) {
  using V = VideoReward;
  // The compiler checks the member pointers but not the strings beside them: a renamed member
  // stops the build here, while a misspelt string still compiles. Keep a string as it is when only
  // the C++ name changes, since scenes refer to the string.
  registry.add<V>("VideoReward")
      .field("rewardQuantity", &V::rewardQuantity)
      .field("aMenuController", &V::aMenuController)
      .field("rewardBtns", &V::rewardBtns)
      .field("claimed", &V::claimed)
      .field("notClaimed", &V::notClaimed)
      .field("tick", &V::tick)
      .field("active", &V::active)
      .field("videoNoAvailable", &V::videoNoAvailable)
      .field("no_Internet_Panel", &V::no_Internet_Panel)
      .field("videoRewardMenu", &V::videoRewardMenu)
      .field("timer", &V::timer)
      .field("objectShowWithTimer", &V::objectShowWithTimer)
      .field("objectsShowAndHidWithTimer", &V::objectsShowAndHidWithTimer)
      .field("objectsShow_ifTimerHide", &V::objectsShow_ifTimerHide)
      .field("animatedObjectsOnOnlyRewardAvailable", &V::animatedObjectsOnOnlyRewardAvailable)
      .field("rewardBoxesSprites", &V::rewardBoxesSprites)
      .field("popUp", &V::popUp)
      .field("maxEnergies", &V::maxEnergies)
      .field("hoursBetweenFill", &V::hoursBetweenFill)
      .field("totalEne", &V::totalEne)
      .field("activeRewardN0", &V::activeRewardN0)
      .field("energy", &V::energy)
      .op("Reward_Button_Clicked", &V::Reward_Button_Clicked)
      .op("Get_Reward", &V::Get_Reward)
      .op("Reward_1", &V::Reward_1)
      .op("Reward_2", &V::Reward_2)
      .op("Reward_3", &V::Reward_3)
      .op("Reward_4", &V::Reward_4)
      .op("Reward_5", &V::Reward_5)
      .op("Reward", &V::Reward)
      .op("ReduceLife", &V::ReduceLife)
      .op("Show_VideoRewardMenu", &V::Show_VideoRewardMenu)
      .op("Hide_VideoRewardMenu", &V::Hide_VideoRewardMenu)
      .op("videoNot_Available", &V::videoNot_Available)
      .op("Show_Pop", &V::Show_Pop)
      .op("Change_ImageSprites", &V::Change_ImageSprites)
      .op("Reward_Collect", &V::Reward_Collect);
}

}  // namespace

void register_rewards_types(Registry& registry) {
  // One name stands for the whole set: finding it skips every registration below, so nothing else
  // may register "energyBars" first.
  if (registry.find("energyBars")) return;  // the app and a test fixture may both ask
  // Mind the spelling: energyBars is the play gate, EnergyBars its list of pictures, and EnergyBar
  // below the separate second meter. Play is the one operation here that takes an argument, the
  // string that tells a new game from a continue.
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
  // Reset is reached in two ways: as the operation bound here, and directly from energyBars::Play
  // when a full meter loses its first bar.
  registry.add<TimedRewardsEnergy>("TimedRewardsEnergy")
      .field("Timertext", &TimedRewardsEnergy::Timertext)
      .field("EnergyFull", &TimedRewardsEnergy::EnergyFull)
      .field("maxTime", &TimedRewardsEnergy::maxTime)
      .field("timer", &TimedRewardsEnergy::timer)
      .field("canClaim", &TimedRewardsEnergy::canClaim)
      .op("Claim", &TimedRewardsEnergy::Claim)
      .op("Reset", &TimedRewardsEnergy::Reset);
  // The order of Energyfiller matters, because update lights the segments by index from the end:
  // an energy of 2 gives a first shown index of 3, so indexes 3 and 4 are on.
  registry.add<EnergyBar>("EnergyBar")
      .field("Energyfiller", &EnergyBar::Energyfiller)
      .op("IncreaseEnergy", &EnergyBar::IncreaseEnergy)
      .op("DecreaseEnergy", &EnergyBar::DecreaseEnergy);
  // Start overwrites difference whenever it finds a readable quit stamp, so a value set through
  // this field lasts only without one. No operations are bound, as the component works from start
  // and on_application_quit.
  registry.add<DataMaster>("DataMaster").field("difference", &DataMaster::difference);
  register_daily_rewards(registry);
  register_video_reward(registry);
}

}  // namespace hb
