// Reading and writing advert unit records and positions in scene files.
#include "ads/ads_ids.h"

#include <array>
#include <utility>

namespace hb {
namespace {

// Reads a record of named strings; an unknown or non-text member is refused by name, so a
// misspelt "BanerId" in a prefab is an error instead of a silently empty unit.
template <std::size_t N>
void read_units(const Json& j, const std::array<std::pair<const char*, std::string*>, N>& members) {
  if (!j.is_object()) throw FieldError("expected an object of advert unit identifiers");
  // Only names present in the file are assigned; a unit left out keeps the empty string of the
  // fresh record that the callers pass in.
  for (const auto& [key, value] : j.items()) {
    std::string* target = nullptr;
    for (const auto& [name, member] : members) {
      if (key == name) target = member;
    }
    if (!target) {
      std::string names;
      // Builds the list for the message, such as "AppId, BannerId, InterstitialId, RewardedId",
      // with a comma before every name but the first.
      for (const auto& [name, member] : members) names += (names.empty() ? "" : ", ") + std::string(name);
      throw FieldError("unknown advert unit \"" + key + "\" (expected " + names + ")");
    }
    if (!value.is_string()) throw FieldError("advert unit \"" + key + "\" must be a string");
    *target = value.template get<std::string>();
  }
}

}  // namespace

// Fills a local record and moves it into place at the end, so a refused file leaves the target
// unchanged.
void FieldCodec<AdsIds>::read(AdsIds& out, const Json& j, LoadContext&) {
  AdsIds ids;
  // The count is spelled out because the compiler cannot deduce it from a nested brace list. It
  // must match the number of members listed.
  read_units<4>(j, {{{"AppId", &ids.AppId},
                     {"BannerId", &ids.BannerId},
                     {"InterstitialId", &ids.InterstitialId},
                     {"RewardedId", &ids.RewardedId}}});
  out = std::move(ids);
}

// Uses the same keys as read(), which refuses any other name, so the two lists must change
// together.
Json FieldCodec<AdsIds>::write(const AdsIds& v) {
  return {{"AppId", v.AppId}, {"BannerId", v.BannerId}, {"InterstitialId", v.InterstitialId}, {"RewardedId", v.RewardedId}};
}

// These keys carry an underscore: "App_id" is accepted here, while "AppId" is refused as unknown.
void FieldCodec<AdsManagerIds>::read(AdsManagerIds& out, const Json& j, LoadContext&) {
  AdsManagerIds ids;
  read_units<4>(j, {{{"App_id", &ids.App_id},
                     {"Banner_id", &ids.Banner_id},
                     {"Interstitial_id", &ids.Interstitial_id},
                     {"Rewarded_id", &ids.Rewarded_id}}});
  out = std::move(ids);
}

Json FieldCodec<AdsManagerIds>::write(const AdsManagerIds& v) {
  return {{"App_id", v.App_id}, {"Banner_id", v.Banner_id}, {"Interstitial_id", v.Interstitial_id},
          {"Rewarded_id", v.Rewarded_id}};
}

void FieldCodec<AdPosition>::read(AdPosition& out, const Json& j, LoadContext&) {
  if (!j.is_string()) throw FieldError("expected an advert position name");
  const std::optional<AdPosition> position = parse_ad_position(j.get<std::string>());
  // kind() supplies the accepted names, so its text has to follow parse_ad_position().
  if (!position) throw FieldError("unknown advert position \"" + j.get<std::string>() + "\" (expected " + kind() + ")");
  out = *position;
}

}  // namespace hb
