// The simpler advert component: it only initialises the advert SDK and keeps itself alive
// across scene loads (a second one is destroyed); it shows no adverts. May touch: the advert
// SDK, the log.
#pragma once

#include <memory>

#include "ads/ads_ids.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/ads_sdk.h"

namespace hb {

class AdsManager : public Component {
 public:
  AdsManagerIds Test_Ids;
  AdsManagerIds Android_Ids;
  AdsManagerIds IOS_Ids;
  bool TestAds = false;
  static inline Ref<AdsManager> Instance;

  ~AdsManager() override { *alive_ = false; }

  void created() override;
  void start() override;
  // The SDK's completion callback.
  void InitializeSdk();

  const AdsManagerIds& chosen_ids() const { return ids_; }

 private:
  AdsSdk* sdk_ = nullptr;
  AdsManagerIds ids_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hb
