// Reward callbacks as real advert SDKs deliver them: twice, late, before the close or after
// it, and from other threads. The SDK here is scripted: the test fires each advert's hooks
// itself, from threads of its own, and the controller must pay each shown video once, on the
// main thread. Run under the tsan preset, these also show the hand-over is free of races.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "ads/ads_controller.h"
#include "ads/register_ads.h"
#include "menu/menu_controller.h"
#include "platform/core/registry.h"
#include "platform/services/device.h"
#include "platform/services/prefs.h"
#include "platform/ui/register.h"
#include "state/keys.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

class ScriptedAdvert final : public Advert {
 public:
  explicit ScriptedAdvert(AdKind kind) : kind_(kind) {}
  AdKind kind() const override { return kind_; }
  void set_events(AdEvents events) override { events_ = std::move(events); }
  void load(const AdRequest&) override {}
  void show() override { ++shows; }
  void hide() override {}
  void destroy() override {}
  bool is_loaded() const override { return true; }
  // Read by the test's threads after the main thread set them; never written again then.
  const AdEvents& events() const { return events_; }
  int shows = 0;

 private:
  AdKind kind_;
  AdEvents events_;
};

class ScriptedSdk final : public AdsSdk {
 public:
  void initialise(std::function<void(const InitializationStatus&)> on_complete) override { complete = std::move(on_complete); }
  void set_request_configuration(const RequestConfiguration&) override {}
  void initialise_mediation_adapter(std::string_view) override {}
  void set_app_pause_on_background(bool) override {}
  int subscribe_app_state(std::function<void(AppState)>) override { return 1; }
  void unsubscribe_app_state(int) override {}
  void run_on_main_thread(std::function<void()> action) override {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
  }
  std::shared_ptr<Advert> create_banner(std::string, AdSize, AdPosition) override {
    return std::make_shared<ScriptedAdvert>(AdKind::banner);
  }
  std::shared_ptr<Advert> create_interstitial(std::string) override {
    return std::make_shared<ScriptedAdvert>(AdKind::interstitial);
  }
  std::shared_ptr<Advert> create_rewarded(std::string) override {
    rewarded.push_back(std::make_shared<ScriptedAdvert>(AdKind::rewarded));
    return rewarded.back();
  }
  void load_app_open(std::string, ScreenOrientation, const AdRequest&, AppOpenLoaded) override {}
  void open_ad_inspector(std::function<void(std::optional<AdError>)>) override {}

  void begin_frame(World&) override {
    std::vector<std::function<void()>> due;
    {
      std::lock_guard lock(mutex_);
      due.swap(actions_);
    }
    for (const auto& action : due) action();
  }

  std::function<void(const InitializationStatus&)> complete;
  std::vector<std::shared_ptr<ScriptedAdvert>> rewarded;  // main thread only

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> actions_;
};

// Bound to the controller's earned-reward event list: counts every payout, which the coins
// alone cannot (a second payout finds the coins flag already cleared).
class PayoutCounter : public Component {
 public:
  int payouts = 0;
  void Count() { ++payouts; }
};

enum class Hook { reward, closed };

struct Delivery {
  const char* name;
  std::vector<Hook> hooks;  // fired in this order, each from a thread of its own
};

class RewardCallbacks : public ::testing::TestWithParam<Delivery> {
 protected:
  test::TestWorld tw;
  Device& device = tw.world.add_service<Device>(tw.world);
  ScriptedSdk& sdk = tw.world.add_service<ScriptedSdk>();
  MenuController* menu = nullptr;
  AdsController* controller = nullptr;
  PayoutCounter* counter = nullptr;

  void SetUp() override {
    register_ui_types(Registry::instance());
    register_ads_types(Registry::instance());
    if (!Registry::instance().find("PayoutCounter")) {
      Registry::instance().add<PayoutCounter>("PayoutCounter").op("Count", &PayoutCounter::Count);
    }
    device.set_system_memory_mb(4096);
    menu = &tw.world.create_object("Menu").add_component<MenuController>();
    controller = &tw.world.create_object("AdsController").add_component<AdsController>();
    counter = &tw.world.create_object("Counter").add_component<PayoutCounter>();
    controller->OnUserEarnedRewardEvent.push_back(
        BoundCall{Ref<Component>(counter), Registry::instance().find("PayoutCounter")->op("Count"), {}});
    tw.frames(1);
    // The SDK reports its initialisation from another thread.
    std::thread([this] { sdk.complete({}); }).join();
    tw.frames(1);
    ASSERT_TRUE(AdsController::isAdsInitialized);
  }
  int coins() { return tw.prefs.get_int(keys::kCoins); }
  static void fire(const ScriptedAdvert& advert, Hook hook) {
    std::thread([&advert, hook] {
      if (hook == Hook::reward) {
        advert.events().reward_earned(AdReward{"coins", 1});
      } else {
        advert.events().closed();
      }
    }).join();
  }
  // The coins request raises its flag each time, as the menu's button does.
  void ask() {
    menu->Video_Coins = true;
    controller->ShowRewardedVideo();
  }
};

TEST_P(RewardCallbacks, AShownVideoPaysOnceOnTheMainThread) {
  ask();
  const std::shared_ptr<ScriptedAdvert> shown = sdk.rewarded.back();
  ASSERT_EQ(shown->shows, 1);
  for (Hook hook : GetParam().hooks) fire(*shown, hook);
  EXPECT_EQ(coins(), 0) << "nothing is paid on the SDK's thread";
  tw.frames(1);
  // A late reward after the close and the reload, arriving a frame later.
  if (!GetParam().hooks.empty() && GetParam().hooks.back() == Hook::closed) fire(*shown, Hook::reward);
  tw.frames(2);
  EXPECT_EQ(coins(), 5);
  EXPECT_EQ(counter->payouts, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RewardCallbacks,
    ::testing::Values(Delivery{"RewardThenClose", {Hook::reward, Hook::closed}},
                      Delivery{"RewardTwice", {Hook::reward, Hook::reward}},
                      Delivery{"CloseBeforeReward", {Hook::closed, Hook::reward}},
                      Delivery{"CloseTwiceThenLateReward", {Hook::closed, Hook::closed}},
                      Delivery{"RewardCloseReward", {Hook::reward, Hook::closed, Hook::reward}}),
    [](const ::testing::TestParamInfo<Delivery>& p) { return std::string(p.param.name); });

TEST_F(RewardCallbacks, AVideoThatWasNeverShownPaysNothing) {
  menu->Video_Coins = true;
  fire(*sdk.rewarded.back(), Hook::reward);
  tw.frames(1);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(counter->payouts, 0);
  EXPECT_TRUE(menu->Video_Coins);
}

TEST_F(RewardCallbacks, ADuplicateCloseReloadsOnce) {
  ask();
  const std::shared_ptr<ScriptedAdvert> shown = sdk.rewarded.back();
  fire(*shown, Hook::closed);
  fire(*shown, Hook::closed);
  tw.frames(1);
  EXPECT_EQ(sdk.rewarded.size(), 2u);
}

// Many videos, each with its callbacks racing on several threads while the main thread runs
// frames: every video pays exactly once.
TEST_F(RewardCallbacks, CallbacksRacingOnManyThreadsStillPayEachVideoOnce) {
  constexpr int kVideos = 20;
  for (int i = 0; i < kVideos; ++i) {
    ask();
    const std::shared_ptr<ScriptedAdvert> shown = sdk.rewarded.back();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([shown, t] {
        if (t % 2 == 0) {
          shown->events().reward_earned(AdReward{"coins", 1});
        } else {
          shown->events().closed();
        }
      });
    }
    tw.frames(1);  // the main thread drains while the threads may still be calling
    for (std::thread& t : threads) t.join();
    tw.frames(1);
  }
  EXPECT_EQ(coins(), 5 * kVideos);
  EXPECT_EQ(counter->payouts, kVideos);
}

// The callbacks of several videos arriving late, all at once, shuffled across videos and
// threads (each reward twice, each close again) while the main thread runs frames: each video
// that was shown pays once, the one never shown pays nothing.
TEST_F(RewardCallbacks, LateCallbacksOfManyVideosShuffledAcrossThreadsPayEachShownVideoOnce) {
  constexpr int kShown = 6;
  std::vector<std::shared_ptr<ScriptedAdvert>> shown;
  for (int i = 0; i < kShown; ++i) {
    ask();
    shown.push_back(sdk.rewarded.back());
    fire(*shown.back(), Hook::closed);  // closed before its reward: the next video loads
    tw.frames(1);
  }
  ASSERT_EQ(sdk.rewarded.size(), static_cast<std::size_t>(kShown + 1));
  std::vector<std::pair<std::shared_ptr<ScriptedAdvert>, Hook>> late;
  for (const auto& video : shown) {
    late.insert(late.end(), {{video, Hook::reward}, {video, Hook::reward}, {video, Hook::closed}});
  }
  late.emplace_back(sdk.rewarded.back(), Hook::reward);  // never shown
  std::mt19937 random(7);
  std::shuffle(late.begin(), late.end(), random);

  constexpr int kThreads = 4;
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&late, &done, t] {
      for (std::size_t i = static_cast<std::size_t>(t); i < late.size(); i += kThreads) {
        const AdEvents& events = late[i].first->events();
        if (late[i].second == Hook::reward) {
          events.reward_earned(AdReward{"coins", 1});
        } else {
          events.closed();
        }
      }
      done.fetch_add(1);
    });
  }
  while (done.load() < kThreads) tw.frames(1);  // the main thread drains while they deliver
  for (std::thread& t : threads) t.join();
  tw.frames(2);
  EXPECT_EQ(counter->payouts, kShown);
  // The coins flag was raised for the last request and is spent by the first payout.
  EXPECT_EQ(coins(), 5);
  EXPECT_EQ(sdk.rewarded.size(), static_cast<std::size_t>(kShown + 1)) << "a late close reloads nothing";
}

// Callbacks of a controller that is gone (its scene unloaded) still reach the SDK's queue from
// other threads; they must do nothing when the main thread runs them.
TEST_F(RewardCallbacks, CallbacksAfterTheControllerIsGoneDoNothing) {
  ask();
  const std::shared_ptr<ScriptedAdvert> video = sdk.rewarded.back();
  tw.world.destroy(controller->object());
  tw.frames(1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([video] {
      video->events().reward_earned(AdReward{"coins", 1});
      video->events().closed();
    });
  }
  for (std::thread& t : threads) t.join();
  tw.frames(2);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(sdk.rewarded.size(), 1u);
}

}  // namespace
}  // namespace hb
