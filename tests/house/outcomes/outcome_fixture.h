// A small house for the outcome tests: the game manager, a device and a recording advert
// controller, the HUD canvas with its loot and timer labels and its gameplay panel, the
// overlay canvas, the level timer with its warning, luck-chance, no-internet and fail
// objects, the loot controller with its completed screen, and the template holder with the
// floating cash label. Nothing starts until the first frame, so a test can set the store
// and the fields first.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/ad_seam.h"
#include "house/outcomes/collection_manager.h"
#include "house/outcomes/register_outcomes.h"
#include "house/outcomes/time_manager.h"
#include "house/player/gameplay_ui_controller.h"
#include "state/add_cash_splash_anim.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/services/device.h"
#include "platform/packages/markers.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/register.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "state/game_manager.h"
#include "state/register_types.h"
#include "state/template_holder.h"
#include "tests/house/house_kit.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb::test::outcomes {

inline constexpr float kFrame = 0.125f;  // exact in binary, so waits land on frames

// One-shots a source has started (its own clip aside).
inline int one_shots(const AudioSource& source) {
  int count = 0;
  for (const AudioSource::Voice& v : source.voices()) count += v.main ? 0 : 1;
  return count;
}

// Stands in for the advert controller: counts what play asks of it and pays nothing.
class RecordingAds : public Component, public ads::AdPlacements {
 public:
  int interstitials = 0;
  int rewarded_requests = 0;
  int rect_shown = 0;
  bool ready = true;

  void created() override { ads::set_live_placements(*this, *this); }
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewardedVideo() override { ++rewarded_requests; }
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowRectBanner() override { ++rect_shown; }
  void HideRectBanner() override {}
  bool initialized() const override { return ready; }
};

struct OutcomeHouse : TestWorld {
  MemoryAnalytics& analytics = world.add_service<MemoryAnalytics>().started_by_menu();
  Device& device = world.add_service<Device>(world);
  RecordingAds* ads = nullptr;
  GameManager* manager = nullptr;
  Object* overlay = nullptr;
  Object* hud_canvas = nullptr;
  GamePlay_UiController* hud = nullptr;
  Object* gameplay_panel = nullptr;
  ui::Text* cash_label = nullptr;  // cashText[0]
  ui::Text* cash_total = nullptr;  // cashText[1]
  ui::Text* items_label = nullptr;
  ui::Text* xp_label = nullptr;
  ui::Text* timer_label = nullptr;
  TimeManager* timer = nullptr;
  AudioSource* timer_jingle = nullptr;
  Animator* timer_anim = nullptr;
  Object* joystick_area = nullptr;  // hidden with the fail screen
  CollectionManager* loot = nullptr;
  AudioSource* loot_jingle = nullptr;
  TemplateHolder* templates = nullptr;
  Object* badge_template = nullptr;

  explicit OutcomeHouse(int house = 1) {
    Registry& registry = Registry::instance();
    register_ui_types(registry);
    register_state_types(registry);
    register_outcome_types(registry);
    reset_house_statics();
    enter_house(world, house);
    build_services();
    build_hud();
    build_timer();
    build_loot();
    build_templates();
  }
  ~OutcomeHouse() {
    GameManager::gameStart = false;
    TimeManager::extraTime = false;
  }

  void step(int n = 1) { frames(n, kFrame); }
  // Runs whole frames covering this many seconds of real time.
  void run(double s) { step(static_cast<int>(s / kFrame + 0.5)); }
  // Lets the scene start, then begins play as closing the objective panel does.
  void begin_play() {
    step();
    GameManager::gameStart = true;
  }

  static bool shown(const Ref<Object>& object) { return object && object->active_self(); }
  Object& child(Object& parent, const std::string& name, bool active = true) {
    Object& o = world.create_object(name, &parent);
    o.set_active(active);
    return o;
  }
  ui::Text& label(const std::string& name, glm::vec2 anchored) {
    Object& o = child(*hud_canvas, name);
    o.add_component<ui::UiRect>().set_anchored_position(anchored);
    return o.add_component<ui::Text>();
  }

 private:
  void build_services() {
    manager = &world.create_object("GameManager").add_component<GameManager>();
    ads = &world.create_object("Ads").add_component<RecordingAds>();
    overlay = &world.create_object(std::string(kMarkerCanvasName));
  }

  void build_hud() {
    hud_canvas = &world.create_object("HUD");
    hud_canvas->add_component<ui::Canvas>();
    gameplay_panel = &child(*hud_canvas, "Gameplay");
    joystick_area = &child(*gameplay_panel, "Joystick");
    Object& loading = child(*hud_canvas, "LoadingAds", false);
    cash_label = &label("Cash", {700, -450});
    cash_total = &label("CashTotal", {0, 0});
    items_label = &label("Items", {0, 100});
    xp_label = &label("XP", {0, 200});
    timer_label = &label("TimerText", {0, -450});
    hud = &hud_canvas->add_component<GamePlay_UiController>();
    hud->gameplay_panels = {gameplay_panel};
    hud->loadingAds = &loading;
  }

  void build_timer() {
    Object& o = world.create_object("LevelTimer");
    timer_jingle = &o.add_component<AudioSource>();
    timer_jingle->clip = make_audio_clip("sounds/level_failed");
    timer = &o.add_component<TimeManager>();
    timer->TimerText = timer_label;
    timer->warning_source = &child(o, "Warning", false);
    timer->rewardedVideoPanel = &child(o, "LuckChance", false);
    timer->no_Internet_Panel = &child(o, "NoInternet", false);
    timer->failScreen = &child(o, "FailScreen", false);
    timer->objectsHideWhenOver = {joystick_area};
    Object& anim = child(o, "TimerAnim");
    timer_anim = &anim.add_component<Animator>();
    timer_anim->set_enabled(false);
    timer->Timer_animator = timer_anim;
  }

  void build_loot() {
    Object& o = world.create_object("Loot");
    loot_jingle = &o.add_component<AudioSource>();
    loot_jingle->clip = make_audio_clip("sounds/level_completed");
    loot = &o.add_component<CollectionManager>();
    Object& screen = child(o, "CompletedScreen", false);
    loot->completedScreen = &screen;
    loot->rewarded_btn = &child(screen, "DoubleUp");
    loot->cashText = {cash_label, cash_total};
    loot->itemsCollected = {items_label};
    loot->xp = {xp_label};
    loot->uiCashSplashParent = hud_canvas;
    // The timer goes with the completed screen, so a paid video doubles the take.
    loot->objectHideWhenClear = {gameplay_panel, &timer->object()};
  }

  void build_templates() {
    Object& o = world.create_object("Templates");
    templates = &o.add_component<TemplateHolder>();
    badge_template = &child(o, "CashBadge", false);
    badge_template->add_component<ui::UiRect>().set_anchored_position({0, 0});
    badge_template->add_component<AddCashSplashAnim>();
    child(*badge_template, "Amount").add_component<ui::Text>().text = "+0";
    templates->cashPref = badge_template;
  }
};

}  // namespace hb::test::outcomes
