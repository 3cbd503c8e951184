// The stored starts of the reward clocks (daily reward, its hourly copy, the video set's
// cool-down): culture text read back with the device's culture, and the h:m:s countdown they
// show. A start that cannot be read back (the region settings changed) or that lies in the
// future (another culture swapped day and month, or the clock was set back) becomes now, so
// no clock stops the menu or locks a reward for longer than one period.
// May touch: the Prefs key it is given, the world's clock, the environment's culture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/world.h"
#include "platform/services/clock.h"

namespace hb::reward_clock {

// The culture text of a moment as the device writes it now.
std::string write(const World& world, const LocalMoment& moment);
void store(World& world, std::string_view key, const LocalMoment& moment);

// The stored start; absent, empty, unreadable or future text is replaced by now (and stored).
LocalMoment read_or_restart(World& world, std::string_view key);

// A start later than now moves to now (and is stored); true when it moved.
bool not_after_now(World& world, std::string_view key, LocalMoment& start);

// Seconds from start to now, to the tick (never negative).
double elapsed_seconds(const World& world, const LocalMoment& start);

// (period - 1 - hours part) ":" (59 - minutes part) ":" (59 - seconds part) of the whole
// seconds elapsed, no leading zeros; the hours part is the 0..23 component of the elapsed
// time. The last instant of a period shows 0:0:0, never a negative hour.
std::string countdown(int period_hours, double elapsed);

}  // namespace hb::reward_clock
