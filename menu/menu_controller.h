// The main menu: the hub of the meta-game. It picks the screen the menu opens on, shows and
// hides the menu's screens and overlays, keeps the sound and music buttons in step with the
// saved settings, offers continue and new game and hands over to a house behind the loading
// screen, opens the links, quits, animates the backdrop (the owl's eyes, two lit windows) and
// places the menu's adverts. It also carries the player's profile, rank, experience bar,
// inventory and selling, the box reward and the menu's rewarded videos
// (menu_controller_profile.cpp). One per menu scene; its statics outlive the scene.
//
// Sections: statics and fields; life (enable, start, frame); screens; sounds and settings;
// continue and new game; levels screen; adverts; links and exit; notification; backdrop;
// profile; states; inventory; box reward; videos.
//
// May touch: the objects, images, texts and sources in its fields, the Prefs ("FirstTime",
// "RobbedHouses", "CompletedLevel", "LevelNumber", "SFX", "musicState", "Cash", "Coins", "XP",
// "nameOfPlayer", "SelectedAvatar", "Item"+n, "LvlCompleteAdCallDB"), the SceneManager, the
// Device (network, vibration, links, quit), the advert seam and the analytics seam.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "state/menu_flags.h"

namespace hb {

class GameGuide;

class MenuController : public Component, public MenuControllerStatics {
 public:
  // ---- statics (outlive the menu scene)
  static inline Ref<MenuController> instance;
  static inline Ref<MenuController> instance_MC;  // the city selection's banner calls go here
  // Calledfrom_LevelsNext (open on the levels screen) and isNext (open with the house
  // selection shown) come from MenuControllerStatics: the HUD sets them.

  // ---- screens
  std::vector<Ref<Object>> allScreens;  // addressed by object name
  Ref<Object> Main_screen;
  Ref<Object> Levels_screen;
  Ref<Object> Loading_screen;
  Ref<Object> Quit_panel;
  Ref<Object> Next_button;
  std::vector<Ref<ui::Image>> Locked_Textures;  // one lock per levels-screen entry
  Ref<ui::Image> Filling_object;               // the levels path's progress bar
  float Loading_speed = 0.1f;                  // real seconds between two steps of the bar
  int LeveltoLoad = 0;
  Ref<Object> levelPanel;
  Ref<Object> continue_btn;
  Ref<ui::Text> day_num_continue_btn;
  Ref<ui::Text> continue_text;
  Ref<Object> continueGameBtn;  // the house selection's continue button
  Ref<ui::Text> houseNum;
  Ref<GameGuide> gameGuide;
  Ref<Object> loadingAds;
  Ref<Object> rec_Box;  // found by the name "RectBox" when the scene leaves it empty
  Ref<Object> notification_box;
  Ref<ui::Text> ShopCash;

  // ---- sounds and settings
  Ref<ui::Image> soundBtn;
  Ref<ui::Image> musicBtn;
  std::shared_ptr<const ui::Sprite> soundOn;
  std::shared_ptr<const ui::Sprite> soundOff;
  std::shared_ptr<const ui::Sprite> musicOn;
  std::shared_ptr<const ui::Sprite> musicOff;
  Ref<AudioSource> menu_sound;
  Ref<AudioSource> sound_source;
  std::shared_ptr<const AudioClip> Button_sound;
  Ref<AudioSource> btnClickedSoundSource;
  std::shared_ptr<const AudioClip> backBtnClickedClip;
  std::shared_ptr<const AudioClip> plusMinusBtnClickedClip;

  // ---- backdrop
  std::vector<Ref<Object>> owl_eyes;  // two
  Ref<Object> house_light_1;
  Ref<Object> house_light_2;

  int isFirstTime = 0;  // "FirstTime" as read at start; 0 = no profile yet

  // ---- links (the addresses come from the menu's settings in the scene)
  std::string rateUsLink;
  std::string socialNetworkLink;
  std::string messagingLink;
  std::string photoSharingLink;

  // ---- profile
  Ref<ui::Text> nameText;
  Ref<Object> GuestBtn;
  Ref<Object> avatarContinueBtn;
  std::vector<Ref<ui::Image>> avatarSelectionBtns;
  std::shared_ptr<const ui::Sprite> avatarSelectedSprite;
  std::shared_ptr<const ui::Sprite> avatarNotSelectedSprite;
  int selectedAvatar = 0;
  std::vector<std::shared_ptr<const ui::Sprite>> avatarSprites;
  std::vector<Ref<ui::Image>> mainMenuAvatarDisplay;
  std::vector<Ref<ui::Text>> mainMenuName;

  // ---- states
  int rank = 1;
  std::vector<Ref<ui::Text>> rankText;
  std::vector<Ref<ui::Text>> xpTexts;
  std::vector<Ref<ui::Text>> robbedHouses;
  std::vector<Ref<ui::Text>> totalItemsCollected;
  std::vector<Ref<ui::Text>> cashes;
  Ref<ui::Image> rankBar;
  Ref<ui::Image> xp_fill_up;

  // ---- inventory
  std::vector<Ref<Object>> allInventries;  // one per loot kind; child 0 picture, child 1 count
  std::vector<int> priceOfItems;
  Ref<ui::Image> inventoryItemImage;
  Ref<ui::Text> quantityText;
  Ref<ui::Text> totalCashToAddText;
  Ref<ui::Text> inventory_item_selling_heading;
  Ref<Object> sellBtn;
  int clickedItem = 0;
  int ReduceQuantity = 0;
  Ref<ui::Image> rewardImage;

  // ---- rewarded videos
  bool Video_Coins = false;
  bool Give_Rewarded_Energy = false;

  // ---- life
  void on_enable() override;
  void start() override;
  void update() override;

  // ---- screens
  void Show_A_Screen(const std::string& name);
  void Show_A_Screen_OnAnother(const std::string& name);
  void Hide_A_Screen(const std::string& name);
  void Show_CreateProfileScreen();
  void Show_MainScreen();
  void Show_Loading_screen();
  void Show_Exit_screen();
  void Show_Profile_screen();
  void Hide_ProfileScree();
  void Show_Setting_screen();
  void Show_NewGameConfirmationMenu();
  void Show_StoreScreen();
  void Show_ShopScreen();
  void Show_InventoryScreen();
  void Show_Inventory_QuantityScreen();
  void Show_Reward_VideoScreen();
  void Show_BoxReward_VideoScreen();
  void Show_RandomRewardMenu();

  // ---- sounds and settings
  void PlayBtnClickedSound();
  void PlayBackBtnClickedSound();
  void PlayPlusMinusBtnClickedSound();
  void Play_buttonSound();
  void Sound_BtnClicked();
  void Sound_Cond();
  void Music_BtnClicked();
  void Music_Cond();

  // ---- continue and new game
  void newAndContinueBtnHandling();
  void ContinueBtnClicked();
  void NewGameBtnClicked();
  void AfterLoading();
  void Load_Level(int sceneToLoad);

  // ---- levels screen
  void OnclickStartButton();
  void OnclickLevelsButton(int level_number);
  void OnclickNextButton();
  void OnclickBackButton();
  Sequence Loading_level();

  // ---- adverts
  void ShowRecBanner();
  void HideRecBanner();
  void ShowAds();
  Sequence showAds();
  Sequence showInterWithLoading();
  Sequence ShowAdsRoutine();

  // ---- links and exit
  void OnclickRateUs();
  void OnclickSocial_networks(int value);
  void crossPromo(const std::string& link);
  void PrivicyPolicy(const std::string& link);
  void OnclickExitButton();
  void OnclickYesButton();
  void OnclickNoButton();
  void Player_Prefs_DeleteAll();

  // ---- notification: callers start the sequence on their own component
  Sequence notification_box_show_routine(std::string input_string);

  // ---- backdrop
  Sequence owl_eyes_routine();
  Sequence House_light_1();
  Sequence House_light_2();

  // ---- profile (menu_controller_profile.cpp)
  void SelectAvatar(int avatarNo);
  void Continue_NameAndAvatar();
  void PlayAsGuest();
  void Set_States();
  void Asign_Cash();
  void Add_XP(int xpQuan);
  void Add_Cash(int cashQuan);
  void xp_fill_up_func();
  Sequence xp_fill_up_routine();

  // ---- inventory
  void OnItemClicked(int itemNo);
  void Minu_BtnClicked();
  void Plus_BtnClicked();
  void sellBtnClicked();
  void PlayAnimsSellingItems();
  void ShowInentoryName(const std::string& name);

  // ---- box reward and videos
  void Asign_RandomReward();
  void GiveWatchVideoCoins();
  void Reward_Video_Coins();
  void ShowEnergyRewardedVideo();
  void Rewarded_Energy();
  void Set_Temp_Cash();  // a developer aid: never on a player's screen
  // Bound before the coin and energy video buttons' own calls: with no network or no video
  // loaded the video cannot come, so the no-video panel says so instead of the tap doing
  // nothing (the reward menu's own watch button does the same for the network).
  void explain_no_video();

  // Back to what a fresh process has (tests start each case from there).
  static void reset_statics();

  // The rank for an amount of experience: 25 points a rank, 1 to 100.
  static int rank_for(int xp);
  static float rank_fill_for(int xp);

 private:
  static inline bool is_Initalize_GA = false;
  float Xp_for_Fill_up_rankbar = 0;
  int xpAddOnSingleItemSells = 18;

  void prepare_continue_button();
  std::string continue_label_;  // the continue button's label as the scene gives it
  void save_profile(const std::string& name);
  void refresh_quantity_texts();
  int owned(int item) const;
  bool network_and_ads_ready() const;
  bool network_reachable() const;
  void open_link(const std::string& link);
  void show_screens_matching(const std::string& name, bool others_hidden);
  void set_screens(const std::string& name, bool shown);
};

}  // namespace hb
