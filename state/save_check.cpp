// Ranges of the saved integers and the three date forms, checked as the store opens.
#include "state/save_check.h"

#include <climits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/log.h"
#include "state/keys.h"
#include "state/moments.h"
#include "state/scene_catalogue.h"

namespace hb {
namespace {

struct IntRange {
  std::string_view key;
  int least;
  int most;
};

// The widest each rule of the game can write. 16 is what "CompletedLevel" holds once the
// last house is won; the city has ten levels, so "CityModeLevelsUnlocked" reaches 10; the
// second meter ("Energy") holds five bars and its decrease button can take it to -1; the
// play meter ("CurrentEnergy") has no top, since the fourth video reward adds a bar to a full
// one; "Active_Reward" is 5 once all five video rewards are taken.
constexpr int kEnergyBars = 5;
constexpr int kCityLevels = 10;
constexpr int kVideoRewards = 5;

constexpr IntRange kIntRanges[] = {
    {keys::kCompletedLevel, 0, kLastHouse + 1},
    {keys::kRobbedHouses, 0, kLastHouse},
    {keys::kLevelNumber, 0, kLastHouse},
    {keys::kCityModeLevelsUnlocked, 0, kCityLevels},
    {keys::kCash, 0, INT_MAX},
    {keys::kCoins, 0, INT_MAX},
    {keys::kXP, 0, INT_MAX},
    {keys::kCurrentEnergy, 0, INT_MAX},
    {keys::kEnergy, -1, kEnergyBars},
    {keys::kActive_Reward, 0, kVideoRewards},
};

std::optional<IntRange> range_of(std::string_view key) {
  for (const IntRange& range : kIntRanges) {
    if (range.key == key) return range;
  }
  // Inventory counts, "Item0".."Item39" ("ItemAdopted" is -1 after the bare-hands action).
  for (int kind = 0; kind < keys::kItemKinds; ++kind) {
    if (key == keys::item_key(kind)) return IntRange{key, 0, INT_MAX};
  }
  return std::nullopt;
}

void said(std::vector<std::string>& warnings, std::string message) {
  log::warning(message);
  warnings.push_back(std::move(message));
}

void check_int(Prefs& prefs, const PrefEntry& entry, std::vector<std::string>& warnings) {
  const std::optional<IntRange> range = range_of(entry.key);
  if (!range) return;
  const int v = entry.int_value;
  if (v >= range->least && v <= range->most) return;
  const int fixed = v < range->least ? range->least : range->most;
  prefs.set_int(entry.key, fixed);
  said(warnings, "saved game: \"" + entry.key + "\" held " + std::to_string(v) + ", outside " +
                     std::to_string(range->least) + ".." + std::to_string(range->most) + "; set to " +
                     std::to_string(fixed));
}

enum class DateForm { culture, round_trip, packed };

std::optional<DateForm> date_form(std::string_view key) {
  if (key == keys::kTimedRewardsTimeEnergy) return DateForm::round_trip;
  if (key == keys::kSysString) return DateForm::packed;
  if (key == keys::kLastEnergyFillTime_RewardVideo || key == keys::kLastEnergyFillTime_RewardVideo1 ||
      key == keys::kLastEnergyFillTime_RewardVideo2) {
    return DateForm::culture;
  }
  return std::nullopt;
}

std::optional<LocalMoment> read_date(DateForm form, std::string_view text, const LocalMoment& now,
                                     const Culture& culture) {
  switch (form) {
    case DateForm::culture: return moments::read_culture(text, culture, now.offset_minutes);
    case DateForm::round_trip: return moments::read_round_trip(text);
    case DateForm::packed: return moments::read_packed(text, now.offset_minutes);
  }
  return std::nullopt;
}

std::string write_date(DateForm form, const LocalMoment& moment, const Culture& culture) {
  switch (form) {
    case DateForm::culture: return moments::write_culture(moment, culture);
    case DateForm::round_trip: return moments::write_round_trip(moment);
    case DateForm::packed: return moments::write_packed(moment);
  }
  return {};
}

// A date ahead of the clock would hold a timer back until then (a clock set back, a hand
// edit); the readers already start such a timer now, which is what the repair writes.
void check_date(Prefs& prefs, const PrefEntry& entry, const LocalMoment& now, const Culture& culture,
                std::vector<std::string>& warnings) {
  const std::optional<DateForm> form = date_form(entry.key);
  if (!form || entry.text_value.empty()) return;
  const std::optional<LocalMoment> moment = read_date(*form, entry.text_value, now, culture);
  if (!moment) {
    prefs.delete_key(entry.key);
    said(warnings, "saved game: \"" + entry.key + "\" held \"" + entry.text_value +
                       "\", which is not a date; removed (its timer starts afresh)");
    return;
  }
  if (moment->utc_ticks <= now.utc_ticks) return;
  const std::string fixed = write_date(*form, now, culture);
  prefs.set_string(entry.key, fixed);
  said(warnings, "saved game: \"" + entry.key + "\" held \"" + entry.text_value + "\", later than now; set to \"" +
                     fixed + "\"");
}

}  // namespace

// A number where the game keeps text or text where it keeps a number: no reader can use it
// (each would take its default), so it goes, and the key reads as its default from now on.
bool check_kind(Prefs& prefs, const PrefEntry& entry, std::vector<std::string>& warnings) {
  const std::optional<PrefKind> kind = keys::schema_kind(entry.key);
  if (!kind || *kind == entry.kind) return true;
  prefs.delete_key(entry.key);
  const std::string held = entry.kind == PrefKind::integer ? "the number " + std::to_string(entry.int_value)
                                                           : "the text \"" + entry.text_value + "\"";
  said(warnings, "saved game: \"" + entry.key + "\" held " + held + " where the game keeps " +
                     (*kind == PrefKind::integer ? "a number" : "text") + "; removed (it reads as its default)");
  return false;
}

std::vector<std::string> repair_saved_state(Prefs& prefs, const LocalMoment& now, const Culture& culture) {
  std::vector<std::string> warnings;
  for (const PrefEntry& entry : prefs.entries()) {
    if (!check_kind(prefs, entry, warnings)) continue;
    if (entry.kind == PrefKind::integer) {
      check_int(prefs, entry, warnings);
    } else {
      check_date(prefs, entry, now, culture, warnings);
    }
  }
  return warnings;
}

}  // namespace hb
