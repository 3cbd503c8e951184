// The advert SDK's initialiser.
#include "ads/ads_manager.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace hb {

void AdsManager::created() {
  if (Instance && Instance.get() != this) {
    world().destroy(object());
    return;
  }
  Instance = this;
  object().set_survives_load(true);
}

void AdsManager::start() {
  if (Instance.get() != this) return;
  ids_ = TestAds ? Test_Ids : Android_Ids;
  sdk_ = world().service<AdsSdk>();
  if (!sdk_) return;
  // The completion may come on the SDK's thread, which may not touch the SDK's settings or
  // this component: all of InitializeSdk runs on the main thread.
  sdk_->initialise([sdk = sdk_, this, alive = alive_](const InitializationStatus&) {
    sdk->run_on_main_thread([this, alive] {
      if (*alive) InitializeSdk();
    });
  });
  sdk_->initialise_mediation_adapter("simulated-mediation");
}

void AdsManager::InitializeSdk() {
#ifdef __APPLE__
  sdk_->set_app_pause_on_background(true);
#endif
  sdk_->set_request_configuration({ChildDirectedTreatment::unspecified});
  log::info("Adapter initialized");
}

}  // namespace hb
