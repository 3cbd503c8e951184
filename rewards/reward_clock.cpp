// Reading, writing and showing the reward clocks' stored starts.
#include "rewards/reward_clock.h"

#include <algorithm>
#include <optional>

#include "platform/services/culture.h"
#include "platform/services/prefs.h"
#include "state/moments.h"

namespace hb::reward_clock {

// Keeps a start moment as culture text under a Prefs key and turns it into elapsed seconds and a
// countdown. read_or_restart() parses the text and passes the result through not_after_now(), so
// its caller gets a start that is not in the future. Both repairs go through store(), which keeps
// the saved text in step with the returned moment.
std::string write(const World&, const LocalMoment& moment) {
  return moments::write_culture(moment, Culture::from_environment());
}

void store(World& world, std::string_view key, const LocalMoment& moment) {
  world.prefs().set_string(key, write(world, moment));
}

LocalMoment read_or_restart(World& world, std::string_view key) {
  const LocalMoment now = world.clock().now();
  const std::optional<LocalMoment> read =
      moments::read_culture(world.prefs().get_string(key), Culture::from_environment(), now.offset_minutes);
  if (!read) {
    store(world, key, now);
    return now;
  }
  LocalMoment start = *read;
  not_after_now(world, key, start);
  return start;
}

bool not_after_now(World& world, std::string_view key, LocalMoment& start) {
  const LocalMoment now = world.clock().now();
  // An equal moment is left alone, so only a start truly ahead of the clock costs a write.
  if (start.utc_ticks <= now.utc_ticks) return false;
  start = now;
  store(world, key, now);
  return true;
}

double elapsed_seconds(const World& world, const LocalMoment& start) {
  const std::int64_t ticks = world.clock().now().utc_ticks - start.utc_ticks;
  return ticks > 0 ? static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond) : 0;
}

std::string countdown(int period_hours, double elapsed_span) {
  const std::int64_t whole = static_cast<std::int64_t>(elapsed_span);
  // The cap at the period's last second keeps the hours from going below zero: with 24 hours,
  // 90000 s becomes 86399 and shows 0:0:0, while 3661 s gives the parts 1, 1, 1 and shows
  // 22:58:58.
  const std::int64_t elapsed = std::min<std::int64_t>(whole, std::int64_t{period_hours} * 3600 - 1);
  const std::int64_t hours = elapsed / 3600 % 24;
  const std::int64_t minutes = elapsed / 60 % 60;
  const std::int64_t seconds = elapsed % 60;
  return std::to_string(period_hours - 1 - hours) + ":" + std::to_string(59 - minutes) + ":" +
         std::to_string(59 - seconds);
}

}  // namespace hb::reward_clock
