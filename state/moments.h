// The three ways the saved state stores a local moment, each tied to its keys:
//  - culture text ("LastEnergyFillTime_RewardVideo", ...1, ...2): the culture's general
//    date-time pattern, read back with the same culture;
//  - round-trip text ("TimedRewardsTimeEnergy"): 2026-12-18T02:17:09.1234567+05:00;
//  - packed text ("sysString"): the decimal form of a signed 64-bit value, bits 0..61 the UTC
//    ticks, bit 63 set for local time.
// Each reader returns nullopt for text it cannot read back (empty, garbage, out of range);
// callers treat that as never set rather than stop the game. May touch: clock and culture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/clock.h"
#include "platform/services/culture.h"

namespace hb::moments {

// Culture text keeps neither the offset nor fractions of a second: it is read back as local
// time at the device's current offset, to the whole second.
std::string write_culture(const LocalMoment& moment, const Culture& culture);
std::optional<LocalMoment> read_culture(std::string_view text, const Culture& culture,
                                        int current_offset_minutes);

// Exactly "yyyy-MM-ddTHH:mm:ss.fffffff" and an offset "+hh:mm"/"-hh:mm" ("Z" is read as
// +00:00). The offset read is kept, so writing the result gives the same text back.
std::string write_round_trip(const LocalMoment& moment);
std::optional<LocalMoment> read_round_trip(std::string_view text);

// Reading takes the device's current offset, whatever the offset was when it was written.
std::string write_packed(const LocalMoment& moment);
std::optional<LocalMoment> read_packed(std::string_view text, int current_offset_minutes);

}  // namespace hb::moments
