// The advert controller: the one component all advertising goes through, alive for the whole
// run (it survives scene loads; a second one is destroyed). It initialises the advert SDK,
// keeps a banner, a rectangle banner, an interstitial and a rewarded video loaded, shows them
// when play asks, reloads an interstitial or a video after it closed, shows an app-open
// advert on the return to the foreground and, when a video has paid out, runs the payout rule.
//
// Every SDK callback may come from another thread. Each is handed to the SDK's
// run-on-main-thread executor at once, together with a liveness token the controller owns, and
// only that main-thread action reads or changes anything: the controller, the scene, the
// store. A rewarded video pays at most once, however often, late or out of order its reward
// callback arrives, and only when this controller showed it.
// May touch: the advert SDK, the Device (memory, network), the World's clock, the objects of
// its DummyRewardedAd copy, the event lists' targets, the payout rule, the log.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_seam.h"
#include "ads/ads_ids.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/sequence.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/clock.h"

namespace hb {

class AdsController : public Component, public ads::AdPlacements {
 public:
  // ---- settings (the controller's prefab holds them)
  AdsIds TestIds;
  AdsIds AndroidIds;
  AdsIds IosIds;  // kept with the others; this build never reads it
  std::string AppOpenId;       // the app-open advert's unit
  std::string RequestKeyword;  // the one keyword of every request
  AdPosition BannerAdPosition = AdPosition::bottom;
  AdPosition RecBannerAdPosition = AdPosition::top_left;
  bool TestAds = false;
  bool ShowBannerFromGameLaunching = false;
  int RamRangeToRestrictAds = 1024;  // megabytes; at or below, no adverts at all
  Ref<Object> DummyRewardedAd;       // the simulated video's overlay, copied when it runs
  std::vector<BoundCall> OnAdLoadedEvent;
  std::vector<BoundCall> OnAdFailedToLoadEvent;
  std::vector<BoundCall> OnAdOpeningEvent;
  std::vector<BoundCall> OnAdFailedToShowEvent;
  std::vector<BoundCall> OnUserEarnedRewardEvent;
  std::vector<BoundCall> OnAdClosedEvent;

  static constexpr double APPOPEN_TIMEOUT_HOURS = 4;
  static inline bool isAdsInitialized = false;
  static inline Ref<AdsController> Instance;

  ~AdsController() override;

  // ---- life
  void created() override;
  void start() override;

  // ---- what play asks
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBannerAd();
  void ShowRectBanner() override;
  void HideRectBanner() override;
  void ShowInterstitial() override;
  void DestroyInterstitialAd();
  void ShowRewardedVideo() override;
  bool initialized() const override { return isAdsInitialized; }
  bool rewarded_video_ready() const override;

  // ---- the adverts
  void RequestBannerAd();
  void RequestRectBannerAd();
  void RequestAndLoadInterstitialAd();
  void RequestAndLoadRewardedAd();
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();
  bool IsAppOpenAdAvailable() const;
  void OpenAdInspector();
  void PrintStatus(const std::string& message);
  void GrantRewards();

  // ---- the simulated video of test mode
  Sequence ShowTestingRewardedTestAd();
  void ButtonClicked();

  // ---- SDK callbacks, run on the main thread
  void HandleInitCompleteAction();
  void OnAppStateChanged(AppState state);

  // For the tests and the inspector.
  bool giving_reward() const { return givingReward; }
  const AdsIds& current_ids() const { return currentIds; }
  bool showing_app_open_ad() const { return isShowingAppOpenAd; }

 private:
  bool restricted() const;
  AdRequest CreateAdRequest() const;
  std::shared_ptr<Advert> request_banner(AdSize size, AdPosition position);
  // Wraps a callback so that it only hands its work to the main thread, where it runs while
  // this controller lives.
  template <class... Args, class F>
  std::function<void(Args...)> on_main(F work);
  void OnAppOpenAdLoad(std::shared_ptr<Advert> advert, std::optional<AdError> error);
  void rewarded_closed(std::uint64_t generation);
  void rewarded_earned(std::uint64_t generation);

  AdsSdk* sdk_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int app_state_subscription_ = 0;

  AdsIds currentIds;
  LocalMoment appOpenExpireTime;
  std::shared_ptr<Advert> appOpenAd;
  std::shared_ptr<Advert> bannerView;
  std::shared_ptr<Advert> recBannerView;
  std::shared_ptr<Advert> interstitialAd;
  std::shared_ptr<Advert> rewardedAd;
  bool isShowingAppOpenAd = false;
  bool givingReward = false;
  Ref<Object> dummyRewardedAd;

  // Each rewarded advert requested gets the next generation; a reward is paid for a
  // generation that was shown, once.
  std::uint64_t rewarded_generation_ = 0;
  std::set<std::uint64_t> rewarded_shown_;
  std::set<std::uint64_t> rewarded_paid_;
};

}  // namespace hb
