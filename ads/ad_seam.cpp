/*
 * Holds one process-wide pair, a component Ref and the AdPlacements pointer registered with it,
 * and forwards the free calls to that pointer. The pointer is handed out only while the Ref still
 * resolves, so once the owner is gone the requests become no-ops and the two queries answer false.
 */
#include "ads/ad_seam.h"

namespace hb::ads {
namespace {

struct Live {
  Ref<Component> owner;
  AdPlacements* placements = nullptr;
};

// The one advert controller of the process, as the game's own static instance reference.
Live& live() {
  static Live instance;
  return instance;
}

}  // namespace

void set_live_placements(Component& owner, AdPlacements& placements) {
  live().owner = &owner;
  live().placements = &placements;
}

AdPlacements* live_placements() { return live().owner ? live().placements : nullptr; }

void show_interstitial() {
  if (auto* p = live_placements()) p->ShowInterstitial();
}
void show_rewarded_video() {
  if (auto* p = live_placements()) p->ShowRewardedVideo();
}
void show_banner() {
  if (auto* p = live_placements()) p->ShowBanner();
}
void show_rect_banner() {
  if (auto* p = live_placements()) p->ShowRectBanner();
}
void hide_rect_banner() {
  if (auto* p = live_placements()) p->HideRectBanner();
}
bool ads_initialized() {
  const auto* p = live_placements();
  return p && p->initialized();
}

bool rewarded_video_ready() {
  const auto* p = live_placements();
  return p && p->rewarded_video_ready();
}

}  // namespace hb::ads
