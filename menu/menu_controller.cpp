// The main menu's navigation: opening screen, screens and overlays, sound and music settings,
// continue and new game, the levels screen, adverts, links, exit, the toast and the backdrop.
// The profile and inventory operations of the same component are in
// menu_controller_profile.cpp.
#include "menu/menu_controller.h"

#include <algorithm>
#include <string_view>

#include "ads/ad_seam.h"
#include "platform/core/random.h"
#include "platform/core/shown.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "state/game_guide.h"
#include "state/keys.h"
#include "state/sound_rules.h"

namespace hb {

namespace {

constexpr double kLoadingScreenTime = 4.0;  // game seconds before the house loads
// Spent twice by showAds(), so its cover stays up for about two real seconds around the call.
constexpr double kInterstitialCover = 1.0;  // real seconds each side of the interstitial
constexpr double kAdsRoutineCover = 2.0;    // game seconds
constexpr double kToastTime = 1.5;          // game seconds
// Twenty steps fill an empty bar; at the default Loading_speed of 0.1 that is about two real
// seconds.
constexpr float kFillStep = 0.05f;
constexpr int kLastHouse = 15;
constexpr std::string_view kRectBoxName = "RectBox";
constexpr std::string_view kGameLaunchedEvent = "Game Launched";
const Color kTranslucentWhite{1, 1, 1, 150.0f / 255.0f};
const Color kOpaqueWhite{1, 1, 1, 1};
const Color kGreen{0, 1, 0, 1};

void set_interactable(const Ref<Object>& object, bool interactable) {
  if (!object) return;
  if (auto* button = object->get_component<ui::Button>()) button->interactable = interactable;
}

// Gives null for an empty reference as well as for an object with no children, so callers need
// only one test.
Object* first_child(const Ref<Object>& object) {
  return object && !object->children().empty() ? object->children().front() : nullptr;
}

void set_text(const Ref<ui::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

// ---------------------------------------------------------------- life

void MenuController::on_enable() { newAndContinueBtnHandling(); }

void MenuController::start() {
  instance = this;
  Sound_Cond();
  Music_Cond();
  // instance follows the latest menu to start, while instance_MC is replaced only when it is
  // empty.
  if (!instance_MC) instance_MC = this;
  if (!rec_Box) rec_Box = world().find_object_including_inactive(kRectBoxName);

  // update() tests this copy, not the saved value, to decide whether the name field still governs
  // the profile buttons.
  isFirstTime = prefs().get_int(keys::kFirstTime);
  if (isFirstTime != 0) {
    Show_MainScreen();
  } else {
    Show_CreateProfileScreen();
  }
  // The flag must still be set during this call, because OnclickStartButton() reads it to leave
  // out the click sound. It is cleared later, by the levels screen's next or back button.
  if (Calledfrom_LevelsNext) OnclickStartButton();
  prepare_continue_button();
  Set_States();
  start_sequence(owl_eyes_routine());
  start_sequence(House_light_1());
  start_sequence(House_light_2());
  // isNext outlives the scene, so it is used up here; left set, it would open the house selection
  // at every later menu start.
  if (isNext) {
    set_shown(levelPanel, true);
    isNext = false;
  }
  // The flag is static, so returning from a house to the menu neither initialises analytics again
  // nor sends a second launch event.
  if (!is_Initalize_GA) {
    is_Initalize_GA = true;
    initialise_analytics(world());
    send_design_event(world(), kGameLaunchedEvent);
  }
  if (network_reachable()) ads::show_banner();
}

void MenuController::prepare_continue_button() {
  // The scene's own label, kept for when a new game follows a completed one.
  if (continue_label_.empty() && continue_text) continue_label_ = continue_text->text;
  // RobbedHouses counts finished houses, so the day on offer is one higher: 3 robbed gives "Day #
  // 4". Zero or less leaves nothing to continue, and exactly 15 means the game is complete.
  const int robbed = prefs().get_int(keys::kRobbedHouses);
  if (robbed <= 0) {
    set_interactable(continue_btn, false);
    set_text(day_num_continue_btn, "");
    set_text(continue_text, continue_label_);
    if (continue_text) continue_text->color = kTranslucentWhite;
  } else if (robbed == kLastHouse) {
    set_interactable(continue_btn, false);
    set_text(day_num_continue_btn, "Game Completed");
    if (day_num_continue_btn) day_num_continue_btn->color = kGreen;
    set_text(continue_text, "Start New Game");
    if (continue_text) continue_text->color = kOpaqueWhite;
  } else {
    set_interactable(continue_btn, true);
    set_text(day_num_continue_btn, "Day # " + std::to_string(robbed + 1));
    set_text(continue_text, continue_label_);
    if (continue_text) continue_text->color = kOpaqueWhite;
  }
}

void MenuController::update() {
  set_text(ShopCash, std::to_string(prefs().get_int(keys::kCash)));
  if (isFirstTime == 0 && nameText) {
    // Names count in 16-bit units, as the text field does: a letter outside the basic plane
    // counts twice.
    std::size_t units = 0;
    // Counts UTF-16 units from UTF-8 bytes: continuation bytes (10xxxxxx) are skipped, and a lead
    // byte of 0xF0 or above starts a four-byte character, worth 2. So "é" (C3 A9) gives 1, and one
    // emoji (F0 9F 98 80) gives 2.
    for (unsigned char c : nameText->text) {
      if ((c & 0xC0) != 0x80) units += (c >= 0xF0) ? 2 : 1;
    }
    // The two tests are exact opposites, so guest play and the avatar button are never both
    // enabled by the name. One plain letter still counts as a guest; two units are enough for a
    // profile.
    set_interactable(GuestBtn, units < 2);
    set_interactable(avatarContinueBtn, units > 1);
    // The avatar button's first child may carry a button of its own, which has to follow the same
    // rule or it would disagree with its parent.
    if (Object* inner = first_child(avatarContinueBtn)) {
      if (auto* button = inner->get_component<ui::Button>()) button->interactable = units > 1;
    }
  }
  // Music_Cond() starts or stops the track only when it is called; reading the setting each frame
  // also catches a change saved elsewhere.
  if (menu_sound) menu_sound->set_mute(!music_on(prefs()));
  Asign_Cash();
}

// ---------------------------------------------------------------- screens

void MenuController::show_screens_matching(const std::string& name, bool others_hidden) {
  // The loop does not stop at the first match, so screens sharing a name are shown together. With
  // others_hidden set, a name that matches nothing hides every listed screen.
  for (const Ref<Object>& screen : allScreens) {
    if (!screen) continue;
    if (screen->name() == name) {
      screen->set_active(true);
    } else if (others_hidden) {
      screen->set_active(false);
    }
  }
}

void MenuController::set_screens(const std::string& name, bool shown) {
  for (const Ref<Object>& screen : allScreens) {
    if (screen && screen->name() == name) screen->set_active(shown);
  }
}

void MenuController::Show_A_Screen(const std::string& name) { show_screens_matching(name, true); }
void MenuController::Show_A_Screen_OnAnother(const std::string& name) { show_screens_matching(name, false); }
void MenuController::Hide_A_Screen(const std::string& name) { set_screens(name, false); }

void MenuController::Show_CreateProfileScreen() { Show_A_Screen("CreateProfile"); }

void MenuController::Show_MainScreen() {
  // selectedAvatar is the fallback when no avatar has been saved. An index outside avatarSprites
  // leaves the pictures as they are.
  const int avatar = prefs().get_int(keys::kSelectedAvatar, selectedAvatar);
  for (const Ref<ui::Image>& image : mainMenuAvatarDisplay) {
    if (image && avatar >= 0 && avatar < static_cast<int>(avatarSprites.size())) {
      image->sprite = avatarSprites[static_cast<std::size_t>(avatar)];
    }
  }
  const std::string name = prefs().get_string(keys::kNameOfPlayer);
  for (const Ref<ui::Text>& text : mainMenuName) set_text(text, name);
  // This hides the other listed screens, overlays included, so it also serves as the way back from
  // them. The back sound that follows is played when start() opens the menu here too, if sound is
  // on.
  Show_A_Screen("main_screen");
  HideRecBanner();
  PlayBackBtnClickedSound();
}

// Shared last step of continue and new game: it only waits, and AfterLoading() reads which scene
// to load once the time is up. Progress must therefore be saved before the wait ends. Each call
// schedules its own load.
void MenuController::Show_Loading_screen() {
  Show_A_Screen("Loading_screen");
  if (gameGuide) gameGuide->set_enabled(true);
  invoke([this] { AfterLoading(); }, kLoadingScreenTime);
}

void MenuController::Show_Exit_screen() {
  Show_A_Screen_OnAnother("Exit_panel");
  // Without a network or initialised adverts the panel still opens, only with no banner or
  // interstitial.
  if (network_and_ads_ready()) {
    ShowRecBanner();
    start_sequence(showInterWithLoading());
  }
  PlayBtnClickedSound();
}

void MenuController::Show_Profile_screen() {
  Show_A_Screen_OnAnother("Profile");
  PlayBtnClickedSound();
}

void MenuController::Hide_ProfileScree() { Hide_A_Screen("Profile"); }

void MenuController::Show_Setting_screen() {
  Show_A_Screen_OnAnother("SettingScreen");
  PlayBtnClickedSound();
}

void MenuController::Show_NewGameConfirmationMenu() {
  // With no house robbed there is no progress to lose, so the new game starts without asking.
  if (prefs().get_int(keys::kRobbedHouses) <= 0) {
    NewGameBtnClicked();
  } else {
    Show_A_Screen_OnAnother("NewGameConfirmationMenu");
  }
}

// Overlays leave other screens as they are, so the store, shop and inventory each hide by name the
// ones they replace. A new overlay in this group needs the same treatment, or two would be shown
// at once.
void MenuController::Show_StoreScreen() {
  Show_A_Screen_OnAnother("Store");
  Hide_A_Screen("InventoryScreen");
  Hide_A_Screen("ShopMenu");
}

void MenuController::Show_ShopScreen() {
  Hide_A_Screen("Store");
  Show_A_Screen_OnAnother("ShopMenu");
  PlayBtnClickedSound();
}

void MenuController::Show_InventoryScreen() {
  Show_A_Screen_OnAnother("InventoryScreen");
  Hide_A_Screen("InventoryQuantity");
  Hide_A_Screen("Store");
  PlayBtnClickedSound();
}

void MenuController::Show_Inventory_QuantityScreen() { Show_A_Screen_OnAnother("InventoryQuantity"); }

void MenuController::Show_Reward_VideoScreen() {
  Show_A_Screen_OnAnother("Rewarded_Videos");
  PlayBtnClickedSound();
}

void MenuController::Show_BoxReward_VideoScreen() {
  Show_A_Screen_OnAnother("BoxReward");
  Hide_A_Screen("Rewarded_Videos");
}

void MenuController::Show_RandomRewardMenu() {
  Show_A_Screen_OnAnother("BoxRewardRandomeMenu");
  Hide_A_Screen("BoxReward");
}

// ---------------------------------------------------------------- sounds and settings

void MenuController::PlayBtnClickedSound() {
  // The click, back and plus/minus sounds share one source; only this one uses the clip set on the
  // source itself.
  if (sfx_on(prefs()) && btnClickedSoundSource) btnClickedSoundSource->play_one_shot(btnClickedSoundSource->clip);
}

void MenuController::PlayBackBtnClickedSound() {
  if (sfx_on(prefs()) && btnClickedSoundSource) btnClickedSoundSource->play_one_shot(backBtnClickedClip);
}

void MenuController::PlayPlusMinusBtnClickedSound() {
  if (sfx_on(prefs()) && btnClickedSoundSource) btnClickedSoundSource->play_one_shot(plusMinusBtnClickedClip);
}

// The plain button sound ignores the sound setting.
void MenuController::Play_buttonSound() {
  if (sound_source) sound_source->play_one_shot(Button_sound);
}

void MenuController::Sound_Cond() {
  if (soundBtn) soundBtn->sprite = sfx_on(prefs()) ? soundOn : soundOff;
}

void MenuController::Music_Cond() {
  const bool on = music_on(prefs());
  if (musicBtn) musicBtn->sprite = on ? musicOn : musicOff;
  if (!menu_sound) return;
  if (on) {
    menu_sound->play();
  } else {
    menu_sound->stop();
  }
}

void MenuController::Sound_BtnClicked() {
  // The new value is saved first because Sound_Cond() and the click both read the setting afresh,
  // so the icon and the sound follow the new state. Zero becomes 1; anything else becomes 0.
  prefs().set_int(keys::kSFX, prefs().get_int(keys::kSFX) == 0 ? 1 : 0);
  Sound_Cond();
  PlayBtnClickedSound();
}

void MenuController::Music_BtnClicked() {
  // The click that ends this method obeys the sound setting, not the music one, so it can be heard
  // while music is off.
  prefs().set_int(keys::kMusicState, prefs().get_int(keys::kMusicState) == 0 ? 1 : 0);
  Music_Cond();
  PlayBtnClickedSound();
}

// ---------------------------------------------------------------- continue and new game

void MenuController::newAndContinueBtnHandling() {
  // A new game confirmed over existing progress comes through here: the main screen's
  // continue button follows it too, or it would offer the old day until the menu reloads.
  prepare_continue_button();
  // Same count as the main screen's button, worded as a house: 14 robbed gives "House # 15", and
  // 15 or more disables the button as completed.
  const int robbed = prefs().get_int(keys::kRobbedHouses);
  if (robbed <= 0) {
    set_shown(continueGameBtn, false);
    return;
  }
  set_shown(continueGameBtn, true);
  if (robbed > kLastHouse - 1) {
    set_interactable(continueGameBtn, false);
    set_text(houseNum, "RobbedHouses Completed");
  } else {
    set_text(houseNum, "House # " + std::to_string(robbed + 1));
  }
}

void MenuController::ContinueBtnClicked() {
  // The advert sequence runs beside the loading wait and does not hold it up; AfterLoading() takes
  // the banner down again before the house loads.
  Show_Loading_screen();
  if (network_and_ads_ready()) {
    start_sequence(showAds());
    ShowRecBanner();
  }
}

// Cash, coins, experience, tools and inventory stay as they are.
void MenuController::NewGameBtnClicked() {
  // AfterLoading() uses CompletedLevel as the scene number, so 1 sends the player to the first
  // house's scene. Clearing RobbedHouses is what resets the continue buttons.
  prefs().set_int(keys::kCompletedLevel, 1);
  prefs().set_int(keys::kRobbedHouses, 0);
  Show_Loading_screen();
}

void MenuController::AfterLoading() {
  if (gameGuide) gameGuide->set_enabled(false);
  // A missing value gives scene 1, and the clamp keeps a stray one within 0 to 15: 20 loads 15,
  // and -3 loads 0.
  const int scene = std::clamp(prefs().get_int(keys::kCompletedLevel, 1), 0, kLastHouse);
  HideRecBanner();
  Load_Level(scene);
}

void MenuController::Load_Level(int sceneToLoad) {
  if (auto* scenes = world().service<SceneManager>()) scenes->load(sceneToLoad);
}

// ---------------------------------------------------------------- levels screen

void MenuController::OnclickStartButton() {
  // Lock i shows while LevelNumber is below i: a value of 2 opens entries 0 to 2 and keeps 3
  // onwards locked.
  const int reached = prefs().get_int(keys::kLevelNumber);
  for (std::size_t i = 0; i < Locked_Textures.size(); ++i) {
    if (Locked_Textures[i]) Locked_Textures[i]->object().set_active(reached < static_cast<int>(i));
  }
  set_shown(Main_screen, false);
  set_shown(Levels_screen, true);
  if (!Calledfrom_LevelsNext) Play_buttonSound();
}

void MenuController::OnclickLevelsButton(int level_number) {
  // Only remembers the choice and reveals the next button; nothing loads until
  // OnclickNextButton(), so the last entry tapped wins.
  LeveltoLoad = level_number;
  set_shown(Next_button, true);
  Play_buttonSound();
}

void MenuController::OnclickNextButton() {
  set_shown(Loading_screen, true);
  start_sequence(Loading_level());
  // Static, so it must be cleared before leaving, or the next menu start would open on the levels
  // screen again.
  Calledfrom_LevelsNext = false;
  Play_buttonSound();
  if (auto* scenes = world().service<SceneManager>()) scenes->load_async(LeveltoLoad);
}

// The bar moves by the clock and knows nothing of the real load's progress. The loop has no end of
// its own: once the bar is full it goes on waiting for as long as the sequence runs.
Sequence MenuController::Loading_level() {
  for (;;) {
    co_await wait_real(Loading_speed);
    if (Filling_object && Filling_object->fill_amount <= 1.0f) {
      Filling_object->set_fill_amount(Filling_object->fill_amount + kFillStep);
    }
  }
}

void MenuController::OnclickBackButton() {
  set_shown(Main_screen, true);
  set_shown(Levels_screen, false);
  // Hidden so that an entry picked earlier cannot be started from the main screen.
  set_shown(Next_button, false);
  Calledfrom_LevelsNext = false;
  Play_buttonSound();
}

// ---------------------------------------------------------------- adverts

void MenuController::ShowRecBanner() {
  if (!network_and_ads_ready()) return;
  set_shown(rec_Box, true);
  ads::show_rect_banner();
}

void MenuController::HideRecBanner() {
  // Unlike showing, hiding does not depend on the network, so a banner put up before the
  // connection dropped still comes down.
  set_shown(rec_Box, false);
  ads::hide_rect_banner();
}

// Mind the capital: this starts ShowAdsRoutine(), not showAds(). The routine checks readiness
// itself and drops its cover before asking for the interstitial, while showAds() keeps the cover
// up on both sides of it.
void MenuController::ShowAds() { start_sequence(ShowAdsRoutine()); }

// Does not check that adverts are ready; both places that start it test network_and_ads_ready()
// first, and a new caller must do so too.
Sequence MenuController::showAds() {
  set_shown(loadingAds, true);
  co_await wait_real(kInterstitialCover);
  ads::show_interstitial();
  co_await wait_real(kInterstitialCover);
  set_shown(loadingAds, false);
}

Sequence MenuController::showInterWithLoading() { return showAds(); }

Sequence MenuController::ShowAdsRoutine() {
  if (!network_and_ads_ready()) co_return;
  set_shown(loadingAds, true);
  co_await wait_game(kAdsRoutineCover);
  set_shown(loadingAds, false);
  ads::show_interstitial();
}

// ---------------------------------------------------------------- links and exit

void MenuController::open_link(const std::string& link) {
  if (auto* device = world().service<Device>()) device->open_link(link);
}

void MenuController::OnclickRateUs() {
  Play_buttonSound();
  open_link(rateUsLink);
}

void MenuController::OnclickSocial_networks(int value) {
  Play_buttonSound();
  // Values other than 1, 2 and 3 play the click and open nothing.
  if (value == 1) open_link(socialNetworkLink);
  if (value == 2) open_link(messagingLink);
  if (value == 3) open_link(photoSharingLink);
}

void MenuController::crossPromo(const std::string& link) { open_link(link); }
void MenuController::PrivicyPolicy(const std::string& link) { open_link(link); }

void MenuController::OnclickExitButton() {
  set_shown(Quit_panel, true);
  set_shown(Main_screen, false);
  Play_buttonSound();
  // Written as the panel opens, whichever answer follows; OnclickNoButton() does not change it
  // back.
  prefs().set_int(keys::kLvlCompleteAdCallDB, 1);
}

void MenuController::OnclickYesButton() {
  if (auto* device = world().service<Device>()) device->quit();
}

void MenuController::OnclickNoButton() {
  set_shown(Quit_panel, false);
  set_shown(Main_screen, true);
  Play_buttonSound();
}

// Erases all saved values, settings as well as progress. isFirstTime keeps its copy until start()
// reads it again.
void MenuController::Player_Prefs_DeleteAll() { prefs().delete_all(); }

// ---------------------------------------------------------------- notification

Sequence MenuController::notification_box_show_routine(std::string input_string) {
  // A message that arrives while the box is up is dropped, not queued, so the first one keeps its
  // full time on screen.
  if (!notification_box || notification_box->active_self()) co_return;
  notification_box->set_active(true);
  Object* child = first_child(notification_box);
  ui::Text* label = child ? child->get_component<ui::Text>() : nullptr;
  if (label) label->text = input_string;
  if (auto* device = world().service<Device>()) device->vibrate();
  // The sequence runs on the caller's component and may outlast the box, so references are kept
  // across the wait and tested again afterwards instead of relying on the raw pointers.
  const Ref<Object> box = notification_box;
  const Ref<ui::Text> text = label;
  co_await wait_game(kToastTime);
  if (text) text->text.clear();
  if (box) box->set_active(false);
}

// ---------------------------------------------------------------- backdrop

Sequence MenuController::owl_eyes_routine() {
  for (;;) {
    // Holds the state before the flip, read from the first eye and applied to all, which keeps the
    // eyes in step even if they began differently. Eyes just shut wait 0.3 to 1 second, a blink;
    // eyes just opened take the longer wait.
    const bool open = owl_eyes.size() > 0 && owl_eyes[0] && owl_eyes[0]->active_self();
    for (const Ref<Object>& eye : owl_eyes) set_shown(eye, !open);
    if (open) {
      co_await wait_game(random().range(0.3f, 1.0f));
    } else {
      co_await wait_game(random().range(1, 5));
    }
  }
}

Sequence MenuController::House_light_1() {
  for (;;) {
    // Flips before its first wait. Each window has its own sequence and draws its own delays, so
    // the two lights do not change in unison.
    if (house_light_1) house_light_1->set_active(!house_light_1->active_self());
    co_await wait_game(random().range(1.0f, 3.0f));
  }
}

Sequence MenuController::House_light_2() {
  for (;;) {
    if (house_light_2) house_light_2->set_active(!house_light_2->active_self());
    co_await wait_game(random().range(1.0f, 3.0f));
  }
}

// ---------------------------------------------------------------- helpers

void MenuController::reset_statics() {
  instance = nullptr;
  instance_MC = nullptr;
  Calledfrom_LevelsNext = false;
  isNext = false;
  // With this cleared, the next start() initialises analytics and sends the launch event again.
  is_Initalize_GA = false;
}

bool MenuController::network_reachable() const {
  const auto* device = world().service<Device>();
  // With no Device service the network counts as unreachable, which also keeps the menu's adverts
  // off.
  return device && device->network_reachable();
}

bool MenuController::network_and_ads_ready() const { return network_reachable() && ads::ads_initialized(); }

}  // namespace hb
