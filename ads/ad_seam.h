// What play asks of the advert controller: interstitials, banners and rewarded videos.
// House, city and menu components call these free functions; the advert controller, when a
// scene has one, registers itself as the live AdPlacements. Until then, or after its object
// is gone, every request is skipped: nothing is shown and nothing is ever paid.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb::ads {

class AdPlacements {
 public:
  virtual ~AdPlacements() = default;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowRectBanner() = 0;
  virtual void HideRectBanner() = 0;
  // True once the advert SDK reported its initialisation (callers test it first).
  virtual bool initialized() const = 0;
  // True when a rewarded video asked for now would show (loaded, and the network up for the
  // simulated one): a screen can say so when it would not.
  virtual bool rewarded_video_ready() const { return initialized(); }
};

// The controller calls this when created; `owner` is its component, whose Ref decides
// whether the placements are still live.
void set_live_placements(Component& owner, AdPlacements& placements);

// Null while no advert controller is live.
AdPlacements* live_placements();

// The common calls, each a no-op without a live controller.
void show_interstitial();
void show_rewarded_video();
void show_banner();
void show_rect_banner();
void hide_rect_banner();
bool ads_initialized();
bool rewarded_video_ready();  // false without a live controller

}  // namespace hb::ads
