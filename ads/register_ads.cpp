// The advert folder's component types, their settings and their bound operations.
#include "ads/register_ads.h"

#include "ads/ads_controller.h"
#include "ads/ads_manager.h"
#include "platform/core/registry.h"

namespace hb {

void register_ads_types(Registry& registry) {
  // One lookup stands for both types, because they are added together below. A type added to this
  // function later is covered by the same test.
  if (registry.find("AdsController")) return;
  // The strings are the names by which settings and operations are found, so renaming a C++ member
  // leaves them valid, while changing a string breaks whatever refers to it. "ButtonClicked" is
  // also looked up by the simulated video to wire its close button. The AdsIds and AdPosition
  // fields are read and written through the codecs in ads_ids. Runtime state such as currentIds or
  // the loaded adverts is not registered.
  registry.add<AdsController>("AdsController")
      .field("TestIds", &AdsController::TestIds)
      .field("AndroidIds", &AdsController::AndroidIds)
      .field("IosIds", &AdsController::IosIds)
      .field("AppOpenId", &AdsController::AppOpenId)
      .field("RequestKeyword", &AdsController::RequestKeyword)
      .field("BannerAdPosition", &AdsController::BannerAdPosition)
      .field("RecBannerAdPosition", &AdsController::RecBannerAdPosition)
      .field("TestAds", &AdsController::TestAds)
      .field("ShowBannerFromGameLaunching", &AdsController::ShowBannerFromGameLaunching)
      .field("RamRangeToRestrictAds", &AdsController::RamRangeToRestrictAds)
      .field("DummyRewardedAd", &AdsController::DummyRewardedAd)
      .field("OnAdLoadedEvent", &AdsController::OnAdLoadedEvent)
      .field("OnAdFailedToLoadEvent", &AdsController::OnAdFailedToLoadEvent)
      .field("OnAdOpeningEvent", &AdsController::OnAdOpeningEvent)
      .field("OnAdFailedToShowEvent", &AdsController::OnAdFailedToShowEvent)
      .field("OnUserEarnedRewardEvent", &AdsController::OnUserEarnedRewardEvent)
      .field("OnAdClosedEvent", &AdsController::OnAdClosedEvent)
      .op("ShowBanner", &AdsController::ShowBanner)
      .op("HideBanner", &AdsController::HideBanner)
      .op("DestroyBannerAd", &AdsController::DestroyBannerAd)
      .op("ShowRectBanner", &AdsController::ShowRectBanner)
      .op("HideRectBanner", &AdsController::HideRectBanner)
      .op("ShowInterstitial", &AdsController::ShowInterstitial)
      .op("DestroyInterstitialAd", &AdsController::DestroyInterstitialAd)
      .op("ShowRewardedVideo", &AdsController::ShowRewardedVideo)
      .op("RequestAndLoadAppOpenAd", &AdsController::RequestAndLoadAppOpenAd)
      .op("ShowAppOpenAd", &AdsController::ShowAppOpenAd)
      .op("OpenAdInspector", &AdsController::OpenAdInspector)
      .op("ButtonClicked", &AdsController::ButtonClicked);
  // Registers settings only, with no operations: start() does the work, and InitializeSdk() is
  // reached from the SDK's completion. Its unit records use the AdsManagerIds codec, so their keys
  // are the underscored ones.
  registry.add<AdsManager>("AdsManager")
      .field("Test_Ids", &AdsManager::Test_Ids)
      .field("Android_Ids", &AdsManager::Android_Ids)
      .field("IOS_Ids", &AdsManager::IOS_Ids)
      .field("TestAds", &AdsManager::TestAds);
}

}  // namespace hb
