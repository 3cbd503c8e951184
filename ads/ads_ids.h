// The advert unit identifiers of one account, as the controllers' settings hold them, and how
// a scene or prefab file writes them: {"AppId": "...", "BannerId": "...", ...}. Banner
// positions are written by name ("bottom", "top_left"...). May touch: nothing.
#pragma once

#include <string>

#include "platform/core/registry.h"
#include "platform/services/ads_sdk.h"

namespace hb {

struct AdsIds {
  std::string AppId;
  std::string BannerId;
  std::string InterstitialId;
  std::string RewardedId;
  bool operator==(const AdsIds&) const = default;
};

// AdsManager's own record of the same four identifiers.
struct AdsManagerIds {
  std::string App_id;
  std::string Banner_id;
  std::string Interstitial_id;
  std::string Rewarded_id;
  bool operator==(const AdsManagerIds&) const = default;
};

template <>
struct FieldCodec<AdsIds> {
  static void read(AdsIds& out, const Json& j, LoadContext& context);
  static Json write(const AdsIds& v);
  static std::string kind() { return "advert units {AppId, BannerId, InterstitialId, RewardedId}"; }
};

template <>
struct FieldCodec<AdsManagerIds> {
  static void read(AdsManagerIds& out, const Json& j, LoadContext& context);
  static Json write(const AdsManagerIds& v);
  static std::string kind() { return "advert units {App_id, Banner_id, Interstitial_id, Rewarded_id}"; }
};

template <>
struct FieldCodec<AdPosition> {
  static void read(AdPosition& out, const Json& j, LoadContext& context);
  static Json write(AdPosition v) { return ad_position_name(v); }
  static std::string kind() { return "advert position (top, bottom, top_left, top_right, bottom_left, bottom_right, center)"; }
};

}  // namespace hb
