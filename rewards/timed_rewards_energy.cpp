// The hourly refill and its countdown labels.
#include "rewards/timed_rewards_energy.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"
#include "rewards/energy_bars.h"
#include "state/keys.h"
#include "state/moments.h"

namespace hb {

namespace {

// Counts maxTime down while the meter is below five and pays one bar when it runs out. created()
// rebuilds the time left from the stored start, update() shows it and writes the start back, and
// Claim() pays and ends in Reset(), which removes the stamp. The meter lives in the Prefs and is
// read afresh at each check, so a change made elsewhere is seen by the next update().
constexpr int kFullMeter = 5;
constexpr const char* kFullText = "Energy is Full ";

LocalMoment later(const LocalMoment& moment, double seconds) {
  return {moment.utc_ticks + std::llround(seconds * static_cast<double>(kTicksPerSecond)), moment.offset_minutes};
}

// The sign is written apart from the digits so that a negative part keeps both of them: -5 gives
// "-05", where "%02lld" alone would give "-5".
std::string two_digits(long long part) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, part < 0 ? "-%02lld" : "%02lld", std::llabs(part));
  return buffer;
}

void refresh_bars(World& world) {
  if (energyBars* bars = world.find_first<energyBars>()) bars->UpdateEnergyBars();
}

}  // namespace

TimedRewardsEnergy& TimedRewardsEnergy::Instance(World& world) {
  if (instance) return *instance;
  if (auto* found = world.find_first<TimedRewardsEnergy>()) return *found;
  return world.create_object("TimedRewardsEnergy").add_component<TimedRewardsEnergy>();
}

void TimedRewardsEnergy::created() {
  if (!instance) instance = this;
  if (prefs().get_int(keys::kCurrentEnergy) > kFullMeter - 1) return;
  timer = maxTime;
  const std::string stored = prefs().get_string(keys::kTimedRewardsTimeEnergy);
  // A stamp that cannot be read back counts as no stamp: a fresh hour.
  const std::optional<LocalMoment> start = moments::read_round_trip(stored);
  if (!start) return;
  lastRewardTime = *start;
  const LocalMoment now = world().clock().now();
  // A start 600 s ago gives -600 + 3600 = 3000 s left. One 7200 s ago gives -3600, which the first
  // update() below five bars turns into a single bar, since Claim() sets a full period again.
  timer = static_cast<double>(lastRewardTime.utc_ticks - now.utc_ticks) / kTicksPerSecond + maxTime;
  // A clock set back (or a stamp from the future) never makes the player wait more than an hour.
  if (timer > maxTime) timer = maxTime;
}

void TimedRewardsEnergy::update() {
  if (prefs().get_int(keys::kCurrentEnergy) <= kFullMeter - 1) {
    timer -= time().delta_time;
    const std::string shown = countdown_text(timer);
    for (const Ref<ui::Text>& label : Timertext) {
      if (!label) continue;
      label->text = shown;
      label->object().set_active(true);
    }
    for (const Ref<ui::Text>& label : EnergyFull) {
      if (label) label->object().set_active(false);
    }
    if (timer <= 0) {
      canClaim = true;
      Claim();
      if (prefs().get_int(keys::kCurrentEnergy) <= kFullMeter - 1) refresh_bars(world());
    } else {
      // With 3000 s left the stamp is now minus 600 s, the value from which created() arrives at
      // 3000 again.
      store_start(timer - maxTime);
    }
  }
  // Read again because Claim() may just have raised the meter from 4 to 5; the labels then change
  // in the same frame.
  if (prefs().get_int(keys::kCurrentEnergy) >= kFullMeter) {
    for (const Ref<ui::Text>& label : Timertext) {
      if (label) label->text = kFullText;
    }
  }
}

void TimedRewardsEnergy::Claim() {
  store_start(0);
  timer = maxTime;
  const int energy = prefs().get_int(keys::kCurrentEnergy);
  if (energy <= kFullMeter - 1) {
    prefs().set_int(keys::kCurrentEnergy, energy + 1);
    refresh_bars(world());
  }
  canClaim = false;
  Reset();
}

void TimedRewardsEnergy::Reset() {
  prefs().delete_key(keys::kTimedRewardsTimeEnergy);
  written_.clear();
  canClaim = false;
  timer = maxTime;
}

// 3599.9 gives "59:59", but a full 3600 gives "00:00", since 60 minutes wrap to 0.
std::string TimedRewardsEnergy::countdown_text(double seconds_left) {
  // Whole seconds towards zero, as a time span's parts are; the hours are not shown.
  const auto whole = static_cast<long long>(seconds_left);
  return two_digits(whole / 60 % 60) + ":" + two_digits(whole % 60);
}

void TimedRewardsEnergy::store_start(double seconds_from_now) {
  const std::string text = moments::write_round_trip(later(world().clock().now(), seconds_from_now));
  if (text == written_ && prefs().has_key(keys::kTimedRewardsTimeEnergy)) return;
  prefs().set_string(keys::kTimedRewardsTimeEnergy, text);
  written_ = text;
}

}  // namespace hb
