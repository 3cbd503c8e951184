// The menu folder's component types, their scene fields and their bound operations.
#include "menu/register_menu.h"

#include "menu/animation_checker.h"
#include "menu/house_selection.h"
#include "menu/item_purchased.h"
#include "menu/item_selection.h"
#include "menu/loading_image.h"
#include "menu/menu_controller.h"
#include "menu/shop_manager.h"
#include "menu/splash_script.h"
#include "platform/core/registry.h"
#include "state/game_guide.h"

namespace hb {

namespace {

// Publishes the menu's component types to a registry under text names, so that scene data can fill
// their fields and call their operations by name. register_menu_types is the way in: it checks
// whether the registry already knows the menu controller, runs three helpers and adds two small
// types itself. Each type is one chain that starts at add and pairs strings with member pointers.
// The strings are the contract with the scenes: a C++ member can be renamed while its string
// stays, but a changed string no longer matches data that uses the old one. No component is
// created here.
void register_menu_controller(Registry& registry) {
  using M = MenuController;
  // The strings follow the members' spelling, unusual ones such as Hide_ProfileScree and
  // ShowInentoryName included, so tidying one up means changing the data that names it too. Some
  // fields hold running state, so a scene value for them is just a starting point: Set_States
  // overwrites rank, and OnItemClicked overwrites clickedItem and ReduceQuantity.
  // Xp_for_Fill_up_rankbar is not listed, because Set_States derives it from the stored
  // experience. Helpers such as save_profile and refresh_quantity_texts are not bound either; they
  // are reached through operations such as PlayAsGuest and Plus_BtnClicked.
  registry.add<M>("MenuController")
      .field("allScreens", &M::allScreens)
      .field("Main_screen", &M::Main_screen)
      .field("Levels_screen", &M::Levels_screen)
      .field("Loading_screen", &M::Loading_screen)
      .field("Quit_panel", &M::Quit_panel)
      .field("Next_button", &M::Next_button)
      .field("Locked_Textures", &M::Locked_Textures)
      .field("Filling_object", &M::Filling_object)
      .field("Loading_speed", &M::Loading_speed)
      .field("LeveltoLoad", &M::LeveltoLoad)
      .field("levelPanel", &M::levelPanel)
      .field("continue_btn", &M::continue_btn)
      .field("day_num_continue_btn", &M::day_num_continue_btn)
      .field("continue_text", &M::continue_text)
      .field("continueGameBtn", &M::continueGameBtn)
      .field("houseNum", &M::houseNum)
      .field("gameGuide", &M::gameGuide)
      .field("loadingAds", &M::loadingAds)
      .field("rec_Box", &M::rec_Box)
      .field("notification_box", &M::notification_box)
      .field("ShopCash", &M::ShopCash)
      .field("soundBtn", &M::soundBtn)
      .field("musicBtn", &M::musicBtn)
      .field("soundOn", &M::soundOn)
      .field("soundOff", &M::soundOff)
      .field("musicOn", &M::musicOn)
      .field("musicOff", &M::musicOff)
      .field("menu_sound", &M::menu_sound)
      .field("sound_source", &M::sound_source)
      .field("Button_sound", &M::Button_sound)
      .field("btnClickedSoundSource", &M::btnClickedSoundSource)
      .field("backBtnClickedClip", &M::backBtnClickedClip)
      .field("plusMinusBtnClickedClip", &M::plusMinusBtnClickedClip)
      .field("owl_eyes", &M::owl_eyes)
      .field("house_light_1", &M::house_light_1)
      .field("house_light_2", &M::house_light_2)
      .field("isFirstTime", &M::isFirstTime)
      .field("rateUsLink", &M::rateUsLink)
      .field("socialNetworkLink", &M::socialNetworkLink)
      .field("messagingLink", &M::messagingLink)
      .field("photoSharingLink", &M::photoSharingLink)
      .field("nameText", &M::nameText)
      .field("GuestBtn", &M::GuestBtn)
      .field("avatarContinueBtn", &M::avatarContinueBtn)
      .field("avatarSelectionBtns", &M::avatarSelectionBtns)
      .field("avatarSelectedSprite", &M::avatarSelectedSprite)
      .field("avatarNotSelectedSprite", &M::avatarNotSelectedSprite)
      .field("selectedAvatar", &M::selectedAvatar)
      .field("avatarSprites", &M::avatarSprites)
      .field("mainMenuAvatarDisplay", &M::mainMenuAvatarDisplay)
      .field("mainMenuName", &M::mainMenuName)
      .field("rank", &M::rank)
      .field("rankText", &M::rankText)
      .field("xpTexts", &M::xpTexts)
      .field("robbedHouses", &M::robbedHouses)
      .field("totalItemsCollected", &M::totalItemsCollected)
      .field("cashes", &M::cashes)
      .field("rankBar", &M::rankBar)
      .field("xp_fill_up", &M::xp_fill_up)
      .field("allInventries", &M::allInventries)
      .field("priceOfItems", &M::priceOfItems)
      .field("inventoryItemImage", &M::inventoryItemImage)
      .field("quantityText", &M::quantityText)
      .field("totalCashToAddText", &M::totalCashToAddText)
      .field("inventory_item_selling_heading", &M::inventory_item_selling_heading)
      .field("sellBtn", &M::sellBtn)
      .field("clickedItem", &M::clickedItem)
      .field("ReduceQuantity", &M::ReduceQuantity)
      .field("rewardImage", &M::rewardImage)
      .field("Video_Coins", &M::Video_Coins)
      .field("Give_Rewarded_Energy", &M::Give_Rewarded_Energy)
      .op("Show_CreateProfileScreen", &M::Show_CreateProfileScreen)
      .op("Show_MainScreen", &M::Show_MainScreen)
      .op("Show_Loading_screen", &M::Show_Loading_screen)
      .op("Show_Exit_screen", &M::Show_Exit_screen)
      .op("Show_Profile_screen", &M::Show_Profile_screen)
      .op("Hide_ProfileScree", &M::Hide_ProfileScree)
      .op("Show_Setting_screen", &M::Show_Setting_screen)
      .op("Show_NewGameConfirmationMenu", &M::Show_NewGameConfirmationMenu)
      .op("Show_StoreScreen", &M::Show_StoreScreen)
      .op("Show_ShopScreen", &M::Show_ShopScreen)
      .op("Show_InventoryScreen", &M::Show_InventoryScreen)
      .op("Show_Inventory_QuantityScreen", &M::Show_Inventory_QuantityScreen)
      .op("Show_Reward_VideoScreen", &M::Show_Reward_VideoScreen)
      .op("Show_BoxReward_VideoScreen", &M::Show_BoxReward_VideoScreen)
      .op("Show_RandomRewardMenu", &M::Show_RandomRewardMenu)
      .op("PlayBtnClickedSound", &M::PlayBtnClickedSound)
      .op("PlayBackBtnClickedSound", &M::PlayBackBtnClickedSound)
      .op("PlayPlusMinusBtnClickedSound", &M::PlayPlusMinusBtnClickedSound)
      .op("Play_buttonSound", &M::Play_buttonSound)
      .op("Sound_BtnClicked", &M::Sound_BtnClicked)
      .op("Sound_Cond", &M::Sound_Cond)
      .op("Music_BtnClicked", &M::Music_BtnClicked)
      .op("Music_Cond", &M::Music_Cond)
      .op("newAndContinueBtnHandling", &M::newAndContinueBtnHandling)
      .op("ContinueBtnClicked", &M::ContinueBtnClicked)
      .op("NewGameBtnClicked", &M::NewGameBtnClicked)
      .op("AfterLoading", &M::AfterLoading)
      .op("OnclickStartButton", &M::OnclickStartButton)
      .op("OnclickNextButton", &M::OnclickNextButton)
      .op("OnclickBackButton", &M::OnclickBackButton)
      .op("ShowRecBanner", &M::ShowRecBanner)
      .op("HideRecBanner", &M::HideRecBanner)
      .op("ShowAds", &M::ShowAds)
      .op("OnclickRateUs", &M::OnclickRateUs)
      .op("OnclickExitButton", &M::OnclickExitButton)
      .op("OnclickYesButton", &M::OnclickYesButton)
      .op("OnclickNoButton", &M::OnclickNoButton)
      .op("Player_Prefs_DeleteAll", &M::Player_Prefs_DeleteAll)
      .op("Continue_NameAndAvatar", &M::Continue_NameAndAvatar)
      .op("PlayAsGuest", &M::PlayAsGuest)
      .op("Set_States", &M::Set_States)
      .op("Asign_Cash", &M::Asign_Cash)
      .op("xp_fill_up_func", &M::xp_fill_up_func)
      .op("Minu_BtnClicked", &M::Minu_BtnClicked)
      .op("Plus_BtnClicked", &M::Plus_BtnClicked)
      .op("sellBtnClicked", &M::sellBtnClicked)
      .op("PlayAnimsSellingItems", &M::PlayAnimsSellingItems)
      .op("Asign_RandomReward", &M::Asign_RandomReward)
      .op("GiveWatchVideoCoins", &M::GiveWatchVideoCoins)
      .op("Reward_Video_Coins", &M::Reward_Video_Coins)
      .op("ShowEnergyRewardedVideo", &M::ShowEnergyRewardedVideo)
      .op("Rewarded_Energy", &M::Rewarded_Energy)
      .op("Set_Temp_Cash", &M::Set_Temp_Cash)
      .op("explain_no_video", &M::explain_no_video)
      .op("Show_A_Screen", &M::Show_A_Screen)
      .op("Show_A_Screen_OnAnother", &M::Show_A_Screen_OnAnother)
      .op("Hide_A_Screen", &M::Hide_A_Screen)
      .op("Load_Level", &M::Load_Level)
      .op("OnclickLevelsButton", &M::OnclickLevelsButton)
      .op("OnclickSocial_networks", &M::OnclickSocial_networks)
      .op("crossPromo", &M::crossPromo)
      .op("PrivicyPolicy", &M::PrivicyPolicy)
      .op("SelectAvatar", &M::SelectAvatar)
      .op("Add_XP", &M::Add_XP)
      .op("Add_Cash", &M::Add_Cash)
      .op("OnItemClicked", &M::OnItemClicked)
      .op("ShowInentoryName", &M::ShowInentoryName);
}

// Covers two types, AnimationChecker and HouseSelection, so look here for both when a scene field
// of either changes.
void register_house_selection(Registry& registry) {
  using H = HouseSelection;
  // Only one field is exposed and no operation, so this type can be configured by name but has
  // nothing to call by name.
  registry.add<AnimationChecker>("AnimationChecker").field("state", &AnimationChecker::state);
  // The casts on giveEnergyButton and giveRewardedEnergy type those pointers on H. In C++ the
  // address of an inherited member is typed on the base class even when written through the
  // derived one, and template deduction does not convert it, so keep the casts when editing the
  // chain. ShowEnergyRewardedVideo and Rewarded_Energy are also bound for MenuController; each
  // type binds its own member under the shared name, so a change to one entry leaves the other
  // alone.
  registry.add<H>("HouseSelection")
      .field("leftBtn", &H::leftBtn)
      .field("rightBtn", &H::rightBtn)
      .field("backBtn", &H::backBtn)
      .field("new_Game", &H::new_Game)
      .field("totalLevels", &H::totalLevels)
      .field("locks", &H::locks)
      .field("robbedLevels", &H::robbedLevels)
      .field("continueBtns", &H::continueBtns)
      .field("buyBtn", &H::buyBtn)
      .field("pointer", &H::pointer)
      .field("leftOffPosition", &H::leftOffPosition)
      .field("playHint", &H::playHint)
      .field("allRobbedHint", &H::allRobbedHint)
      .field("giveEnergyButton", static_cast<Ref<Object> H::*>(&H::giveEnergyButton))
      .field("giveRewardedEnergy", static_cast<bool H::*>(&H::giveRewardedEnergy))
      .op("Left", &H::Left)
      .op("Right", &H::Right)
      .op("CheckEquipment", &H::CheckEquipment)
      .op("back", &H::back)
      .op("ResetLevelNumber", &H::ResetLevelNumber)
      .op("ShowEnergyRewardedVideo", &H::ShowEnergyRewardedVideo)
      .op("Rewarded_Energy", &H::Rewarded_Energy);
}

// Registers the shop together with two smaller types, itemPurchased and ItemSelection, which
// expose fields only.
void register_shop(Registry& registry) {
  using S = ShopManager;
  // The lists are matched by position: cashPrices[n] is written on cashBtns[n] and coinPrices[n]
  // on coinButtons[n], and n is also the tool number the click operations expect. Reordering one
  // list in a scene without the other puts prices on the wrong buttons. Two names differ only in
  // case: buyAll is the object hidden once everything is bought, while BuyAll is the operation
  // that buys it. BuyAll receives its price as the argument, so that price is not among the
  // fields. The purchase helper is not bound; both click operations lead to it.
  registry.add<S>("ShopManager")
      .field("aMenuController", &S::aMenuController)
      .field("cashPrices", &S::cashPrices)
      .field("cashBtns", &S::cashBtns)
      .field("coinPrices", &S::coinPrices)
      .field("coinButtons", &S::coinButtons)
      .field("totalCoins", &S::totalCoins)
      .field("totalCoinsShop", &S::totalCoinsShop)
      .field("shopCash", &S::shopCash)
      .field("play_puchased_success_sound", &S::play_puchased_success_sound)
      .field("play_puchased_fail_sound", &S::play_puchased_fail_sound)
      .field("displayMsg", &S::displayMsg)
      .field("buyAll", &S::buyAll)
      .field("addBarPanel", &S::addBarPanel)
      .op("cashPurchasedBtnClicked", &S::cashPurchasedBtnClicked)
      .op("coinPurchasedBtnClicked", &S::coinPurchasedBtnClicked)
      .op("BuyAll", &S::BuyAll)
      .op("Item_Purcahsed", &S::Item_Purcahsed)
      .op("Bare_Hands_Set", &S::Bare_Hands_Set)
      .op("AsignCashes", &S::AsignCashes)
      .op("AsignCoins", &S::AsignCoins)
      .op("Change_States", &S::Change_States);
  // The registered name keeps the class's lower-case first letter, as splashScript does below, so
  // scene data has to spell it that way too.
  registry.add<itemPurchased>("itemPurchased").field("purchasedItemText", &itemPurchased::purchasedItemText);
  // All three entries are fields; a new operation on this class would need its own op entry here
  // before it could be called by name.
  registry.add<ItemSelection>("ItemSelection")
      .field("pointers", &ItemSelection::pointers)
      .field("shopPanel", &ItemSelection::shopPanel)
      .field("shopItems", &ItemSelection::shopItems);
}

}  // namespace

// One type stands for the whole set: finding MenuController in the registry skips everything
// below. The first helper therefore has to keep registering that exact name, and nothing else
// should add it beforehand, or the remaining menu types would be left out. The check is made on
// the registry passed in, so a second, separate registry still gets the full set.
void register_menu_types(Registry& registry) {
  if (registry.find("MenuController")) return;  // the app and a test fixture may both ask
  register_menu_controller(registry);
  register_house_selection(registry);
  register_shop(registry);
  // Added directly rather than through a helper, since the chain is short and has no operations.
  registry.add<splashScript>("splashScript")
      .field("clip", &splashScript::clip)
      .field("videoPlayer", &splashScript::videoPlayer)
      .field("ObjectsToActivate", &splashScript::ObjectsToActivate);
  // As with the other types, a member added to the class stays out of reach by name until it has
  // an entry in this chain.
  registry.add<LoadingImage>("LoadingImage")
      .field("percentText", &LoadingImage::percentText)
      .field("speed", &LoadingImage::speed)
      .field("moveSpeed", &LoadingImage::moveSpeed)
      .field("charImage", &LoadingImage::charImage);
}

}  // namespace hb
