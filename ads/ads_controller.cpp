// The advert controller: creation, the SDK's start, each advert kind, the app-open advert, the
// simulated video of test mode, and the payout.
#include "ads/ads_controller.h"

#include <tuple>

#include "ads/reward_payout.h"
#include "platform/core/log.h"
#include "platform/core/object_copy.h"
#include "platform/core/world.h"
#include "platform/services/device.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace hb {
namespace {

constexpr const char* kMediationNetwork = "simulated-mediation";
// Lowered before it is displayed: with 1 the label reads "Reward will be given in 0" for one wait
// of 1.0, then the reward is granted.
constexpr int kTestVideoCountdown = 1;
constexpr const char* kCountdownText = "Reward will be given in ";
constexpr const char* kGrantedText = "Reward Granted";
// Both names are looked up among the descendants of the overlay copy. A prefab without them still
// counts down and pays, only without the label or the button.
constexpr const char* kCountdownObject = "rewardRemainingTime";
constexpr const char* kCloseObject = "Close";

}  // namespace

// The returned callback owns copies of the SDK pointer and the token, so calling it reads no
// member of a controller that may be gone. Callers name the argument types to match the event; a
// const AdError& is stored as a plain AdError.
template <class... Args, class F>
std::function<void(Args...)> AdsController::on_main(F work) {
  AdsSdk* sdk = sdk_;
  return [sdk, alive = alive_, work = std::move(work)](Args... args) {
    // On the SDK's thread: touch nothing but the executor's queue. The arguments are copied
    // into the action, so nothing of the callback's stack is read later.
    sdk->run_on_main_thread([alive, work, args = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
      // Tested when the action runs, not when it is queued, because the controller can be
      // destroyed in between.
      if (*alive) std::apply(work, args);
    });
  };
}

// Actions still queued share the token, so clearing it turns them into no-ops after the controller
// is gone.
AdsController::~AdsController() {
  *alive_ = false;
  // The test keeps a destroyed duplicate from resetting the flag of the controller in use.
  if (Instance.get() == this) isAdsInitialized = false;
  // Zero means start() never got as far as subscribing.
  if (sdk_ && app_state_subscription_) sdk_->unsubscribe_app_state(app_state_subscription_);
}

// ---------------------------------------------------------------- life

bool AdsController::restricted() const {
  // The limit is inclusive: with the default, 1024 MB gets no adverts and 1025 MB does. Without a
  // Device service nothing is restricted.
  const Device* device = world().service<Device>();
  return device && device->system_memory_mb() <= RamRangeToRestrictAds;
}

// A restricted controller leaves before it claims Instance or registers as the live placements, so
// the free functions in ad_seam stay no-ops. A duplicate destroys its whole object, not just this
// component, and also leaves the registration alone.
void AdsController::created() {
  if (restricted()) return;
  if (Instance && Instance.get() != this) {
    world().destroy(object());
    return;
  }
  Instance = this;
  ads::set_live_placements(*this, *this);
  object().set_survives_load(true);
}

void AdsController::start() {
  // Repeats the tests of created(), since a controller turned away there must not initialise the
  // SDK.
  if (restricted() || Instance.get() != this) return;
  sdk_ = world().service<AdsSdk>();
  if (!sdk_) return;
  sdk_->set_request_configuration({ChildDirectedTreatment::unspecified});
  // The token is checked on the main thread just as in on_main; the status itself is dropped, so
  // nothing of it has to be copied across.
  sdk_->initialise([sdk = sdk_, alive = alive_, this](const InitializationStatus&) {
    sdk->run_on_main_thread([alive, this] {
      if (*alive) HandleInitCompleteAction();
    });
  });
  sdk_->initialise_mediation_adapter(kMediationNetwork);
#ifdef __APPLE__
  sdk_->set_app_pause_on_background(true);
#endif
  app_state_subscription_ = sdk_->subscribe_app_state(on_main<AppState>([this](AppState s) { OnAppStateChanged(s); }));
}

// currentIds has to be chosen first, because the four requests read their units from it. The flag
// turns true before any advert has loaded, so initialized() does not promise that a show call will
// display something.
void AdsController::HandleInitCompleteAction() {
  currentIds = TestAds ? TestIds : AndroidIds;
  isAdsInitialized = true;
  RequestBannerAd();
  RequestRectBannerAd();
  RequestAndLoadInterstitialAd();
  RequestAndLoadRewardedAd();
}

AdRequest AdsController::CreateAdRequest() const {
  AdRequest request;
  request.keywords.push_back(RequestKeyword);
  return request;
}

// ---------------------------------------------------------------- banners

std::shared_ptr<Advert> AdsController::request_banner(AdSize size, AdPosition position) {
  std::shared_ptr<Advert> banner = sdk_->create_banner(currentIds.BannerId, size, position);
  AdEvents events;
  events.loaded = on_main<>([this] { invoke_all(OnAdLoadedEvent); });
  events.failed_to_load = on_main<const AdError&>([this](const AdError&) { invoke_all(OnAdFailedToLoadEvent); });
  events.opening = on_main<>([this] { invoke_all(OnAdOpeningEvent); });
  events.closed = on_main<>([this] { invoke_all(OnAdClosedEvent); });
  // The handlers go in before load(), so an outcome reported at once still finds them.
  banner->set_events(std::move(events));
  banner->load(CreateAdRequest());
  return banner;
}

void AdsController::RequestBannerAd() {
  if (!sdk_) return;
  // The old view is destroyed before its replacement is made, so a repeated request does not leave
  // two banners behind.
  if (bannerView) bannerView->destroy();
  bannerView = request_banner(AdSize::banner(), BannerAdPosition);
  // Loading starts either way; without the launch setting the banner stays hidden until
  // ShowBanner().
  if (!ShowBannerFromGameLaunching) bannerView->hide();
}

// Both banners use the banner unit; the rectangle waits hidden until a screen asks for it.
void AdsController::RequestRectBannerAd() {
  if (!sdk_) return;
  if (recBannerView) recBannerView->destroy();
  recBannerView = request_banner(AdSize::medium_rectangle(), RecBannerAdPosition);
  recBannerView->hide();
}

// There is no view before the SDK has reported or after DestroyBannerAd(). Such a request is
// dropped, not remembered for later.
void AdsController::ShowBanner() {
  if (bannerView) bannerView->show();
}

void AdsController::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AdsController::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->destroy();
  // Clearing the pointer makes later show and hide calls no-ops until RequestBannerAd() runs
  // again.
  bannerView.reset();
}

void AdsController::ShowRectBanner() {
  if (recBannerView) recBannerView->show();
}

void AdsController::HideRectBanner() {
  if (recBannerView) recBannerView->hide();
}

// ---------------------------------------------------------------- interstitial

void AdsController::RequestAndLoadInterstitialAd() {
  if (!sdk_) return;
  if (interstitialAd) interstitialAd->destroy();
  interstitialAd = sdk_->create_interstitial(currentIds.InterstitialId);
  // Kept only as an identity to compare in the closed handler; it is never dereferenced.
  const Advert* requested = interstitialAd.get();
  AdEvents events;
  events.loaded = on_main<>([this] { invoke_all(OnAdLoadedEvent); });
  events.failed_to_load = on_main<const AdError&>([this](const AdError&) { invoke_all(OnAdFailedToLoadEvent); });
  events.opening = on_main<>([this] { invoke_all(OnAdOpeningEvent); });
  events.closed = on_main<>([this, requested] {
    // A second close of the same advert must not throw away the one loading after it.
    if (interstitialAd.get() == requested) RequestAndLoadInterstitialAd();
    // Runs after the reload, so listeners find the next advert already requested. A repeated close
    // skips the reload but still reaches them.
    invoke_all(OnAdClosedEvent);
  });
  interstitialAd->set_events(std::move(events));
  interstitialAd->load(CreateAdRequest());
}

// An advert that is still loading is skipped, and the request is not kept for when it is ready.
void AdsController::ShowInterstitial() {
  if (interstitialAd && interstitialAd->is_loaded()) interstitialAd->show();
}

// Unlike DestroyBannerAd(), this keeps the pointer, so a close reported afterwards still matches
// and loads the next interstitial.
void AdsController::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->destroy();
}

// ---------------------------------------------------------------- rewarded video

void AdsController::RequestAndLoadRewardedAd() {
  if (!sdk_) return;
  // The previous video is dropped, not destroyed: its late reward callback must still arrive.
  rewardedAd = sdk_->create_rewarded(currentIds.RewardedId);
  // The closed and reward callbacks capture this number, so they name their own video even after
  // rewardedAd has been replaced. The first video is generation 1.
  const std::uint64_t generation = ++rewarded_generation_;
  AdEvents events;
  events.loaded = on_main<>([this] { invoke_all(OnAdLoadedEvent); });
  events.failed_to_load = on_main<const AdError&>([this](const AdError&) { invoke_all(OnAdFailedToLoadEvent); });
  events.opening = on_main<>([this] { invoke_all(OnAdOpeningEvent); });
  events.failed_to_show = on_main<const AdError&>([this](const AdError&) { invoke_all(OnAdFailedToShowEvent); });
  events.closed = on_main<>([this, generation] { rewarded_closed(generation); });
  events.reward_earned = on_main<const AdReward&>([this, generation](const AdReward&) { rewarded_earned(generation); });
  rewardedAd->set_events(std::move(events));
  rewardedAd->load(CreateAdRequest());
}

// Only a close of the newest video loads another. If 3 is current, a repeated close of 2 just
// informs the listeners and leaves the loading video alone.
void AdsController::rewarded_closed(std::uint64_t generation) {
  if (generation == rewarded_generation_) RequestAndLoadRewardedAd();
  invoke_all(OnAdClosedEvent);
}

// Example: video 1 is shown and closed, which requests video 2. A late reward for 1 still pays,
// because 1 is in the shown set; a second one is refused by the paid set, and a reward for 2 is
// refused until 2 has been shown.
void AdsController::rewarded_earned(std::uint64_t generation) {
  if (!rewarded_shown_.contains(generation) || rewarded_paid_.contains(generation)) return;
  // Recorded before the payout, so a repeat arriving while it runs is already refused.
  rewarded_paid_.insert(generation);
  GrantRewards();
  invoke_all(OnUserEarnedRewardEvent);
}

void AdsController::ShowRewardedVideo() {
  if (!TestAds) {
    if (!rewardedAd || !rewardedAd->is_loaded()) return;
    // Recorded before show(), so a reward reported during that call already counts as shown.
    rewarded_shown_.insert(rewarded_generation_);
    rewardedAd->show();
    return;
  }
  // Test mode plays the local sequence instead of the SDK's advert. A missing Device service
  // counts as being online.
  const Device* device = world().service<Device>();
  if (device && !device->network_reachable()) return;
  // One simulated video at a time: the flag stays up from the start of the sequence until its
  // payout is done.
  if (givingReward) return;
  start_sequence(ShowTestingRewardedTestAd());
}

// Applies the same tests as ShowRewardedVideo() for each mode, after the initialisation flag.
bool AdsController::rewarded_video_ready() const {
  if (!isAdsInitialized) return false;
  if (!TestAds) return rewardedAd && rewardedAd->is_loaded();
  const Device* device = world().service<Device>();
  return !(device && !device->network_reachable()) && !givingReward;
}

void AdsController::GrantRewards() { ads::grant_rewards(world()); }

// ---------------------------------------------------------------- the simulated video

Sequence AdsController::ShowTestingRewardedTestAd() {
  world().set_time_scale(1);
  givingReward = true;
  // The copy is placed under the template's parent and the template itself stays unchanged for the
  // next run. Without a template nothing is drawn, but the wait and the payout still happen.
  Object* overlay = DummyRewardedAd ? copy_object(*DummyRewardedAd, DummyRewardedAd->parent()) : nullptr;
  ui::Text* countdown = nullptr;
  Object* close = nullptr;
  if (overlay) {
    overlay->set_active(true);
    dummyRewardedAd = overlay;
    if (Object* label = overlay->find_descendant(kCountdownObject)) countdown = label->get_component<ui::Text>();
    close = overlay->find_descendant(kCloseObject);
  }
  // The sequence is suspended during the countdown, and the overlay can be destroyed meanwhile.
  // Refs are therefore held across the wait, and each later use tests them first.
  const Ref<ui::Text> text = countdown;
  const Ref<Object> close_button = close;
  if (close_button) {
    close_button->set_active(false);
    if (auto* button = close_button->get_component<ui::Button>()) {
      // The handler is bound by its registered name, so this depends on the "ButtonClicked" op in
      // register_ads_types. assign() replaces whatever calls the copied button carried; if the
      // type or op is not found, they stay as they were.
      const TypeInfo* type = Registry::instance().find(std::type_index(typeid(AdsController)));
      if (const OpInfo* op = type ? type->op("ButtonClicked") : nullptr) {
        button->on_click.assign(1, BoundCall{Ref<Component>(this), op, {}});
      }
    }
  }
  int remaining = kTestVideoCountdown;
  while (remaining > 0) {
    remaining -= 1;
    if (text) text->text = kCountdownText + std::to_string(remaining);
    co_await wait_game(1.0);
  }
  if (text) text->text = kGrantedText;
  if (close_button) close_button->set_active(true);
  // Paid directly, before the close button is pressed. rewarded_earned() is not involved, so the
  // generation sets stay untouched and OnUserEarnedRewardEvent is not raised.
  GrantRewards();
  givingReward = false;
}

// The overlay stays up after the payout until this runs; a call without an overlay does nothing
// harmful to the scene.
void AdsController::ButtonClicked() {
  if (dummyRewardedAd) world().destroy(*dummyRewardedAd);
  dummyRewardedAd = nullptr;
}

// ---------------------------------------------------------------- app-open advert

void AdsController::RequestAndLoadAppOpenAd() {
  if (!sdk_) return;
  // The unit comes straight from AppOpenId rather than currentIds, so TestAds has no influence on
  // it.
  sdk_->load_app_open(AppOpenId, ScreenOrientation::portrait, CreateAdRequest(),
                      on_main<std::shared_ptr<Advert>, std::optional<AdError>>(
                          [this](std::shared_ptr<Advert> advert, std::optional<AdError> error) {
                            OnAppOpenAdLoad(std::move(advert), std::move(error));
                          }));
}

void AdsController::OnAppOpenAdLoad(std::shared_ptr<Advert> advert, std::optional<AdError> error) {
  // A failed load keeps the advert already held, together with its expiry time.
  if (error || !advert) return;
  appOpenAd = std::move(advert);
  LocalMoment expiry = world().clock().now();
  // Four hours give 4 * 3600 = 14400 seconds, then converted to ticks. The cast covers the whole
  // product, so a fractional setting such as 0.5 would still give 1800 seconds.
  expiry.utc_ticks += static_cast<std::int64_t>(APPOPEN_TIMEOUT_HOURS * 3600) * kTicksPerSecond;
  appOpenExpireTime = expiry;
}

bool AdsController::IsAppOpenAdAvailable() const {
  // Compared in UTC ticks, so a change of time zone does not move the expiry. At the exact expiry
  // tick the advert already counts as unavailable.
  return !isShowingAppOpenAd && appOpenAd && world().clock().now().utc_ticks < appOpenExpireTime.utc_ticks;
}

void AdsController::OnAppStateChanged(AppState state) {
  log::info(std::string("App State is ") + app_state_name(state));
  if (state == AppState::foreground) ShowAppOpenAd();
}

void AdsController::ShowAppOpenAd() {
  if (!IsAppOpenAdAvailable()) return;
  const Advert* shown = appOpenAd.get();
  // The flag is cleared in every case, but the advert is dropped only if it is still the one
  // shown; one loaded in the meantime is kept for the next return to the foreground.
  const auto discard = [this, shown] {
    isShowingAppOpenAd = false;
    if (appOpenAd.get() != shown) return;
    appOpenAd->destroy();
    appOpenAd.reset();
  };
  AdEvents events;
  events.closed = on_main<>(discard);
  events.failed_to_show = on_main<const AdError&>([discard](const AdError&) { discard(); });
  appOpenAd->set_events(std::move(events));
  // Raised before show(), so a foreground report that arrives while the advert is up cannot show
  // it again.
  isShowingAppOpenAd = true;
  appOpenAd->show();
}

// ---------------------------------------------------------------- inspector

void AdsController::OpenAdInspector() {
  if (!sdk_) return;
  // An empty optional is the success case.
  sdk_->open_ad_inspector(on_main<std::optional<AdError>>([this](std::optional<AdError> error) {
    PrintStatus(error ? "ad Inspector failed to open with error: " + error->message : "Ad Inspector opened successfully.");
  }));
}

void AdsController::PrintStatus(const std::string& message) { log::info(message); }

}  // namespace hb
