// The advert controller on the simulated advert network: its one instance, the SDK's start,
// each advert kind, the simulated video of test mode, the app-open advert, and rewards that
// are paid once however their callbacks arrive, from whichever thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ads/ads_controller.h"
#include "ads/register_ads.h"
#include "menu/menu_controller.h"
#include "platform/backend/ad_network/simulated_ad_network.h"
#include "platform/core/registry.h"
#include "platform/services/device.h"
#include "platform/services/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/register.h"
#include "platform/ui/text.h"
#include "state/keys.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

// An eighth of a second is exact in binary, so frame counts convert to seconds without rounding: 8
// frames are 1 s.
constexpr float kFrame = 0.125f;

// The device and the network are members, so both services are in the world before the constructor
// body runs and before any controller is made. Tests change their settings first and call
// controller() afterwards.
struct AdWorld : test::TestWorld {
  Device& device = world.add_service<Device>(world);
  SimulatedAdNetwork& network = install_simulated_ad_network(world);
  MenuController* menu = nullptr;

  AdWorld() {
    register_ui_types(Registry::instance());
    register_ads_types(Registry::instance());
    device.set_system_memory_mb(4096);
    // Half a second is four frames. ready() steps six: two until the SDK's completion has reached
    // the game, four for the first loads.
    network.settings().load_delay = 0.5;
    // The menu's coins are the payout that shows a reward was paid, and how often.
    menu = &world.create_object("Menu").add_component<MenuController>();
  }

  // The fields are filled in after the component is added but before the first step, which is when
  // its start reads them. A test may set further fields in the same gap.
  AdsController& controller(const char* name = "AdsController") {
    auto& c = world.create_object(name).add_component<AdsController>();
    c.AndroidIds = {"app", "unit/banner", "unit/interstitial", "unit/rewarded"};
    c.TestIds = {"test-app", "test/banner", "test/interstitial", "test/rewarded"};
    c.AppOpenId = "unit/app-open";
    c.RequestKeyword = "game";
    return c;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) step_world(world, kFrame);
  }
  // The SDK's start, its initialisation and the adverts' first loads.
  void ready() { step(6); }
  std::string showing() const {
    const auto shown = network.full_screen();
    return shown ? ad_kind_name(shown->kind) : "none";
  }
  int count_calls(const std::string& prefix) const {
    // rfind at position 0 is a starts-with test, so "create banner" does not count "create
    // rect-banner".
    return static_cast<int>(std::count_if(network.calls().begin(), network.calls().end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  int coins() const { return prefs.get_int(keys::kCoins); }
};

// ---------------------------------------------------------------- one controller

TEST(AdsControllerLife, ASecondControllerIsDestroyedAndTheFirstSurvivesSceneLoads) {
  AdWorld w;
  AdsController& first = w.controller();
  AdsController& second = w.controller("SecondController");
  // Holds before any frame has run: the instance is claimed when the component is created, not at
  // its start.
  EXPECT_EQ(AdsController::Instance.get(), &first);
  // A Ref reads null once its object is gone, where the plain reference second would dangle after
  // the step.
  const Ref<AdsController> gone = &second;
  w.step();
  EXPECT_FALSE(gone);
  EXPECT_EQ(AdsController::Instance.get(), &first);

  // The loader builds nothing and reports success, so whatever is still there after the step
  // survived the change of scene.
  w.world.request_scene_load({2, "House02"}, [](World&) { return true; });
  w.step();
  EXPECT_EQ(AdsController::Instance.get(), &first);
  EXPECT_TRUE(first.object().active_in_hierarchy());
}

TEST(AdsControllerLife, ADeviceAtOrBelowTheMemoryThresholdGetsNoAdvertsAtAll) {
  AdWorld w;
  w.device.set_system_memory_mb(1024);
  AdsController& c = w.controller();
  w.ready();
  EXPECT_FALSE(AdsController::Instance);
  EXPECT_FALSE(AdsController::isAdsInitialized);
  EXPECT_TRUE(w.network.calls().empty());
  // The shows are called on the component directly, although Instance is null, because callers may
  // still hold a reference; none may bring up an advert.
  c.ShowInterstitial();
  c.ShowRewardedVideo();
  c.ShowRectBanner();
  EXPECT_FALSE(ads::ads_initialized());
  EXPECT_EQ(w.showing(), "none");
}

TEST(AdsControllerLife, InitialisationRequestsTheFourAdvertsInOrderOnTheMainThread) {
  AdWorld w;
  AdsController& c = w.controller();
  w.step();  // start: the SDK is set up; its completion has not reached the game yet
  EXPECT_FALSE(AdsController::isAdsInitialized);
  w.step();
  EXPECT_TRUE(AdsController::isAdsInitialized);
  EXPECT_EQ(c.current_ids().BannerId, "unit/banner");
  // The whole call log is compared, so an extra, absent or reordered call fails the test. Both
  // banners use the banner unit and are hidden right after their load, and "[game]" is the keyword
  // set in controller().
  const std::vector<std::string> expected{"request-configuration unspecified",
                                          "initialise",
                                          "mediation simulated-mediation",
                                          "subscribe app-state",
                                          "create banner unit/banner",
                                          "load banner unit/banner [game]",
                                          "hide banner",
                                          "create rect-banner unit/banner",
                                          "load rect-banner unit/banner [game]",
                                          "hide rect-banner",
                                          "create interstitial unit/interstitial",
                                          "load interstitial unit/interstitial [game]",
                                          "create rewarded unit/rewarded",
                                          "load rewarded unit/rewarded [game]"};
  EXPECT_EQ(w.network.calls(), expected);
}

// ---------------------------------------------------------------- banners and interstitials

TEST(AdsControllerAdverts, BannersAreRequestedOnceAndThenOnlyShownOrHidden) {
  AdWorld w;
  AdsController& c = w.controller();
  // Set before the first step, so the start already sees it and leaves the banner showing.
  c.ShowBannerFromGameLaunching = true;
  w.ready();
  // Asks the network afresh at each call, so the same lambda checks the screen after every show
  // and hide.
  auto kinds = [&] {
    std::vector<std::string> k;
    for (const AdOnScreen& b : w.network.banners_on_screen()) k.push_back(ad_kind_name(b.kind));
    return k;
  };
  EXPECT_EQ(kinds(), std::vector<std::string>{"banner"}) << "the banner shows from the start; the rectangle waits";
  c.ShowRectBanner();
  EXPECT_EQ(kinds(), (std::vector<std::string>{"banner", "rect-banner"}));
  c.HideRectBanner();
  c.HideBanner();
  EXPECT_TRUE(kinds().empty());
  // One create each, both from the start: the shows and hides above made no new advert.
  EXPECT_EQ(w.count_calls("create banner"), 1);
  EXPECT_EQ(w.count_calls("create rect-banner"), 1);
}

TEST(AdsControllerAdverts, ClosingAnInterstitialLoadsANewOneAndAShowBeforeItLoadsShowsNothing) {
  AdWorld w;
  AdsController& c = w.controller();
  w.ready();
  c.ShowInterstitial();
  EXPECT_EQ(w.showing(), "interstitial");
  // The result confirms that an advert really was open to close.
  EXPECT_TRUE(w.network.close_full_screen(false));
  w.step();  // the closed callback reaches the controller
  // One from the start and one made by the close.
  EXPECT_EQ(w.count_calls("create interstitial"), 2);
  c.ShowInterstitial();
  EXPECT_EQ(w.showing(), "none") << "the new interstitial is still loading";
  // Four frames cover the half-second load, and one is left over for its callback.
  w.step(5);
  c.ShowInterstitial();
  EXPECT_EQ(w.showing(), "interstitial");
}

// Each case breaks one condition and keeps the other, so either alone must be enough to stop the
// adverts.
struct DeadCase {
  const char* name;
  bool reachable;
  bool answers_initialise;
};

class AdsControllerDead : public ::testing::TestWithParam<DeadCase> {};

TEST_P(AdsControllerDead, EveryShowDoesNothing) {
  AdWorld w;
  // Both faults are in place before the controller exists, so its start already runs under them.
  w.device.set_network_reachable(GetParam().reachable);
  w.network.settings().answer_initialise = GetParam().answers_initialise;
  AdsController& c = w.controller();
  w.ready();
  // Raised so that a reward paid by mistake would show up as coins and a cleared flag.
  w.menu->Video_Coins = true;
  c.ShowInterstitial();
  c.ShowRewardedVideo();
  c.ShowRectBanner();
  c.ShowBanner();
  // Gives a delayed show or callback time to appear before the checks.
  w.step(4);
  EXPECT_EQ(w.showing(), "none");
  EXPECT_TRUE(w.network.banners_on_screen().empty());
  EXPECT_TRUE(w.menu->Video_Coins) << "the caller's flag stays raised";
  EXPECT_EQ(w.coins(), 0);
}

// The test's name is built from the reachable flag because gtest names may not hold the spaces in
// the name field. Names must also be unique, so a further case needs a different rule here.
INSTANTIATE_TEST_SUITE_P(Cases, AdsControllerDead,
                         ::testing::Values(DeadCase{"no network", false, true}, DeadCase{"not initialised", true, false}),
                         [](const ::testing::TestParamInfo<DeadCase>& p) { return std::string(p.param.reachable ? "NotInitialised" : "NoNetwork"); });

// ---------------------------------------------------------------- rewarded videos

TEST(AdsControllerRewarded, AVideoPaysWhenItsCountdownEndsAndOnlyOnce) {
  AdWorld w;
  AdsController& c = w.controller();
  w.ready();
  // The flag says what the reward is for: with it raised, a payout adds 5 coins and clears it.
  w.menu->Video_Coins = true;
  c.ShowRewardedVideo();
  EXPECT_EQ(w.showing(), "rewarded");
  w.step(20);  // 2.5 s: the game stands still under the video
  EXPECT_EQ(w.coins(), 0);
  // With the 20 frames above this makes 50, or 6.25 s, past the five seconds of the video.
  w.step(30);  // the video's five seconds are over: the reward is earned on the SDK's thread
  w.network.close_full_screen(true);  // watched to the end: no second reward
  w.step();
  // Exactly 5, not 10: the countdown and the watched-to-the-end close both report the reward, and
  // one of them is dropped.
  EXPECT_EQ(w.coins(), 5);
  EXPECT_FALSE(w.menu->Video_Coins);
  EXPECT_EQ(w.count_calls("create rewarded"), 2) << "a closed video is replaced";
}

TEST(AdsControllerRewarded, AVideoClosedBeforeItsRewardPaysNothingAndLeavesTheFlag) {
  AdWorld w;
  AdsController& c = w.controller();
  w.ready();
  w.menu->Video_Coins = true;
  c.ShowRewardedVideo();
  // One second, well short of the five the video needs.
  w.step(8);
  w.network.close_full_screen(false);
  // Time for the closed callback to arrive and for the replacement video to load.
  w.step(6);
  EXPECT_EQ(w.coins(), 0);
  EXPECT_TRUE(w.menu->Video_Coins);
  c.ShowRewardedVideo();  // the next video, loaded since, pays the same request
  // Closing as watched to the end earns the reward by itself, so no five seconds of frames are
  // needed. The flag is still raised from the first request.
  w.network.close_full_screen(true);
  w.step();
  EXPECT_EQ(w.coins(), 5);
}

// ---------------------------------------------------------------- test mode

TEST(AdsControllerTestMode, TheSimulatedVideoCountsDownPaysAndIgnoresASecondRequest) {
  AdWorld w;
  AdsController& c = w.controller();
  c.TestAds = true;
  // The overlay is an inactive template under the controller. Showing a video works on a copy of
  // it, whose text and button are found by these object names.
  Object& overlay = w.world.create_object("DummyRewardedAd", &c.object());
  overlay.set_active(false);
  w.world.create_object("rewardRemainingTime", &overlay).add_component<ui::Text>();
  w.world.create_object("Close", &overlay).add_component<ui::Button>();
  c.DummyRewardedAd = &overlay;
  w.ready();
  EXPECT_EQ(c.current_ids().RewardedId, "test/rewarded");
  w.menu->Video_Coins = true;
  w.world.set_time_scale(0);  // asked from a paused screen: the video runs on game time anyway

  c.ShowRewardedVideo();
  c.ShowRewardedVideo();
  EXPECT_TRUE(c.giving_reward());
  // The request itself sets the time scale back to 1; at 0 the countdown would never move.
  EXPECT_FLOAT_EQ(w.world.time().time_scale, 1);
  // The two children are the template and its one copy. The copy was added last, so back() finds
  // it.
  ASSERT_EQ(c.object().children().size(), 2u) << "one copy of the overlay, however often asked";
  Object& copy = *c.object().children().back();
  auto& text = *copy.find_descendant("rewardRemainingTime")->get_component<ui::Text>();
  Object& close = *copy.find_descendant("Close");
  EXPECT_EQ(text.text, "Reward will be given in 0");
  EXPECT_FALSE(close.active_self());
  EXPECT_EQ(w.showing(), "none") << "test mode never asks the network";

  // Nine frames are 1.125 s of game time, enough for this countdown to run out.
  w.step(9);
  EXPECT_EQ(text.text, "Reward Granted");
  EXPECT_TRUE(close.active_self());
  EXPECT_FALSE(c.giving_reward());
  EXPECT_EQ(w.coins(), 5);

  // Taken before the click, since the click destroys the copy and the references copy, text and
  // close must not be used after the step.
  const Ref<Object> shown = &copy;
  close.get_component<ui::Button>()->click();
  w.step();
  EXPECT_FALSE(shown);
}

TEST(AdsControllerTestMode, OfflineTheSimulatedVideoDoesNotStart) {
  AdWorld w;
  AdsController& c = w.controller();
  c.TestAds = true;
  w.ready();
  // The network goes away only after ready(), so the start itself still had a connection.
  w.device.set_network_reachable(false);
  c.ShowRewardedVideo();
  EXPECT_FALSE(c.giving_reward());
}

// ---------------------------------------------------------------- app-open advert

TEST(AdsControllerAppOpen, TheForegroundShowsALoadedAdvertOnceAndOnlyWithinFourHours) {
  AdWorld w;
  AdsController& c = w.controller();
  w.ready();
  // Leaving and returning is what triggers the app-open advert, through the app-state subscription
  // made at the start.
  WorldDriver(w.world).set_background(true);
  WorldDriver(w.world).set_background(false);
  w.step(2);
  EXPECT_EQ(w.showing(), "none") << "nothing loaded: the change is only logged";

  // The app-open advert is not among those the start loads, so it has to be requested explicitly.
  c.RequestAndLoadAppOpenAd();
  w.step(5);
  EXPECT_TRUE(c.IsAppOpenAdAvailable());
  WorldDriver(w.world).set_background(true);
  WorldDriver(w.world).set_background(false);
  w.step();
  EXPECT_EQ(w.showing(), "app-open");
  EXPECT_TRUE(c.showing_app_open_ad());
  w.network.close_full_screen(false);
  w.step();
  EXPECT_FALSE(c.showing_app_open_ad());
  EXPECT_FALSE(c.IsAppOpenAdAvailable()) << "shown once: a new one must be loaded";

  c.RequestAndLoadAppOpenAd();
  w.step(5);
  // 14401 s, one second past the limit. No frame runs in between, so the age is worked out from
  // the clock when the question is asked.
  w.clock.advance_seconds(4 * 3600 + 1);
  EXPECT_FALSE(c.IsAppOpenAdAvailable()) << "stale after four hours";
}

}  // namespace
}  // namespace hb
